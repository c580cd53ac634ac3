#include "ChosenPath.h"

#include "fileio/PathText.h"
#include "fileio/Platform.h"

#include <QByteArray>
#include <QFileInfo>
#include <QUrl>

#include <string>
#include <system_error>
#include <type_traits>

namespace vx::ui {

namespace {

// Where a path is UTF-16 (Windows), Qt's texts hold it as it is.
constexpr bool kWidePaths = !std::is_same_v<std::filesystem::path::value_type, char>;

constexpr char16_t kFirstKeptByte = 0xDC80; // U+DC80 + byte for the bytes 0x80 to 0xFF

// The length of the valid UTF-8 sequence at `at`, 0 when there is none.
std::size_t Utf8SequenceAt(const std::string& bytes, std::size_t at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    char32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07;
    } else {
        return 0;
    }
    if (at + length > bytes.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80)
            return 0;
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
    const bool surrogate = code >= 0xD800 && code <= 0xDFFF;
    if (overlong || surrogate || code > 0x10FFFF)
        return 0;
    return length;
}

QString TextOfBytes(const std::string& bytes) {
    QString text;
    text.reserve(static_cast<qsizetype>(bytes.size()));
    std::size_t at = 0;
    while (at < bytes.size()) {
        std::size_t valid = at;
        while (valid < bytes.size()) {
            const std::size_t n = Utf8SequenceAt(bytes, valid);
            if (n == 0)
                break;
            valid += n;
        }
        text += QString::fromUtf8(bytes.data() + at, static_cast<qsizetype>(valid - at));
        if (valid < bytes.size()) {
            text += QChar(kFirstKeptByte + static_cast<unsigned char>(bytes[valid]) - 0x80);
            ++valid;
        }
        at = valid;
    }
    return text;
}

std::string BytesOfText(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        const bool followsHigh = i > 0 && text[i - 1].isHighSurrogate();
        if (unit >= kFirstKeptByte && unit <= 0xDCFF && !followsHigh) {
            bytes += static_cast<char>(unit - kFirstKeptByte + 0x80);
            continue;
        }
        qsizetype length = 1;
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            length = 2;
        bytes += QStringView(text).mid(i, length).toUtf8().toStdString();
        i += length - 1;
    }
    return bytes;
}

} // namespace

std::filesystem::path ToPath(const QString& path) {
    if constexpr (kWidePaths)
        return std::filesystem::path(path.toStdU16String());
    else
        return std::filesystem::path(BytesOfText(path));
}

QString PathText(const std::filesystem::path& path) {
    if constexpr (kWidePaths)
        return QString::fromStdU16String(path.u16string());
    else
        return TextOfBytes(path.string());
}

QString PathTextOfUrl(const QUrl& url) {
    if (!url.isLocalFile())
        return {};
    if (!url.host().isEmpty() || kWidePaths) // a share ("//host/..."), or UTF-16 names
        return url.toLocalFile();
    // The percent-encoded path holds the name's bytes as they are; toLocalFile() would decode
    // them as UTF-8 and lose the others.
    const QByteArray bytes =
        QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
    return TextOfBytes(bytes.toStdString());
}

QString ShownPathText(const QString& path) {
    QString shown = path;
    for (qsizetype i = 0; i < shown.size(); ++i)
        if (shown[i].isLowSurrogate() && (i == 0 || !shown[i - 1].isHighSurrogate()))
            shown[i] = QChar::ReplacementCharacter;
    return shown;
}

QStringList PathArguments(int argc, char** argv) {
    const std::vector<std::string> arguments = vx::platform::Utf8Arguments(argc, argv);
    QStringList paths;
    for (std::size_t i = 1; i < arguments.size(); ++i)
        paths << PathText(vx::PathFromUtf8(arguments[i]));
    return paths;
}

QString NotAFileMessage(const QString& path) {
    std::error_code ec;
    const std::filesystem::file_type type = std::filesystem::status(ToPath(path), ec).type();
    QString what;
    switch (type) {
    case std::filesystem::file_type::directory:
        what = QStringLiteral("ein Ordner");
        break;
    case std::filesystem::file_type::fifo:
        what = QStringLiteral("eine FIFO (benannte Pipe)");
        break;
    case std::filesystem::file_type::character:
    case std::filesystem::file_type::block:
        what = QStringLiteral("ein Gerät");
        break;
    case std::filesystem::file_type::socket:
        what = QStringLiteral("ein Socket");
        break;
    default:
        return {};
    }
    return QStringLiteral("„%1“ ist keine Datei, sondern %2.")
        .arg(ShownPathText(QFileInfo(path).fileName()), what);
}

std::filesystem::path FileInChosenFolder(const QString& chosen, const char* fixedName) {
    return ToPath(QFileInfo(chosen).absolutePath()) / fixedName;
}

} // namespace vx::ui
