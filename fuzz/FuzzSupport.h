#pragma once
// What the fuzz targets share: a check that stops the run with what broke, a scratch folder
// of the process's own for targets that read files, and the engine's log kept quiet.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

#include "platform/core/Log.h"

namespace lantag::fuzz {

/// A property every input must keep; a failure aborts, so the fuzzer keeps the input.
inline void check(bool holds, const char* what) {
    if (holds) return;
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

/// The errors logged since the last `quietLog`.
inline int& loggedErrors() {
    static int errors = 0;
    return errors;
}

/// Warnings and errors are what bad input is expected to give: they are dropped (LANTAG_FUZZ_LOG
/// set shows them, to look into one input) and errors counted; warnings are forgotten after each
/// input so that warning once per name does not grow without end.
inline void quietLog() {
    static const bool shown = std::getenv("LANTAG_FUZZ_LOG") != nullptr;
    platform::log::setSink([](platform::log::Level level, const std::string& message) {
        if (level == platform::log::Level::Error) ++loggedErrors();
        if (shown) std::fprintf(stderr, "%s\n", message.c_str());
    });
    platform::log::resetWarnings();
    loggedErrors() = 0;
}

/// A folder of this process's own, removed at exit. In memory (/dev/shm) where there is one, so
/// that the store's syncs cost nothing; LANTAG_FUZZ_TMP names another parent.
class ScratchFolder {
public:
    ScratchFolder() {
        const char* chosen = std::getenv("LANTAG_FUZZ_TMP");
        std::filesystem::path parent = chosen ? chosen : "/dev/shm";
        std::error_code ec;
        if (!std::filesystem::is_directory(parent, ec) || ::access(parent.c_str(), W_OK) != 0) {
            parent = std::filesystem::temp_directory_path();
        }
        std::string pattern = (parent / "lantag-fuzz-XXXXXX").string();
        check(::mkdtemp(pattern.data()) != nullptr, "a scratch folder can be made");
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    /// Removes everything inside (the folder stays).
    void empty() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator(path_, ec)) std::filesystem::remove_all(entry, ec);
    }

private:
    std::filesystem::path path_;
};

}  // namespace lantag::fuzz
