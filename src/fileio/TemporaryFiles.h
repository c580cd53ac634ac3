#pragma once
// What the platform files share about temporary files: their short name, and the table of those
// that a signal or console handler removes when the process is stopped. The handler reads the
// table, so it holds plain memory only: each path is complete before its slot counts as used.

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <filesystem>
#include <random>
#include <string>

namespace vx::platform {

// A short name that says what the file is and does not grow with the target's name.
inline std::filesystem::path TemporaryName(const std::filesystem::path& folder) {
    static std::mt19937 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = ".volantrix-";
    for (int i = 0; i < 6; ++i)
        name += kLetters[random() % (sizeof kLetters - 1)];
    name += ".tmp";
    return folder / name;
}

template <std::size_t Count, std::size_t PathSize> class CleanupTable {
  public:
    using Char = std::filesystem::path::value_type;

    // The slot that now holds `file`, or -1 when none is free or the path is too long.
    int Register(const std::filesystem::path& file) {
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(file, ec).native();
        if (ec || absolute.size() >= PathSize)
            return -1;
        for (std::size_t i = 0; i < Count; ++i) {
            int expected = 0;
            if (slots_[i].used.compare_exchange_strong(expected, 2)) {
                std::copy_n(absolute.c_str(), absolute.size() + 1, slots_[i].path);
                slots_[i].used.store(1);
                return static_cast<int>(i);
            }
        }
        return -1;
    }

    void Release(int& slot) {
        if (slot >= 0)
            slots_[static_cast<std::size_t>(slot)].used.store(0);
        slot = -1;
    }

    // Hands every registered path to `remove`; safe in a signal handler.
    template <typename Remove> void RemoveAll(Remove remove) {
        for (Slot& slot : slots_) {
            if (slot.used.load() == 1)
                remove(slot.path);
        }
    }

  private:
    struct Slot {
        std::atomic<int> used{0};
        Char path[PathSize];
    };
    std::array<Slot, Count> slots_;
};

} // namespace vx::platform
