#pragma once
// A failure that ends the current command. Its text is the German message the user sees,
// UTF-8 encoded, exactly as the window's error box or the batch converter prints it. The text
// keeps its length: a NUL byte from a log's field is part of it, so show Message(), not what().

#include <exception>
#include <memory>
#include <string>
#include <string_view>

namespace vx {

class Failure : public std::exception {
  public:
    explicit Failure(std::string message)
        : message_(std::make_shared<const std::string>(std::move(message))) {}
    const std::string& Message() const noexcept { return *message_; }
    const char* what() const noexcept override { return message_->c_str(); }

  private:
    std::shared_ptr<const std::string> message_; // shared: copying an exception must not throw
};

// The system's message for an input/output error number (errno): "Datei nicht gefunden",
// "Dateizugriff verweigert", otherwise "E/A-Fehler %d".
std::string IoErrorMessage(int errorNumber);
[[noreturn]] void ThrowIoError(int errorNumber);

// Log texts are single-byte (ISO-8859-1); messages are UTF-8. Quotes a log text into a message.
std::string Latin1ToUtf8(std::string_view text);

// A log field's text as a message quotes it: in UTF-8, and beyond 60 characters cut to its
// first 60 followed by "…", so that a huge field gives a message one can still show.
std::string QuotedFieldText(std::string_view latin1);

} // namespace vx
