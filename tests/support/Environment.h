#pragma once
// Sets and unsets environment variables for a test, on POSIX and Windows
// alike; ScopedVariable puts the old value back when it goes.
#include <cstdlib>
#include <optional>
#include <string>

namespace quarnell::testing {

inline void setVariable(const std::string& name, const std::string& value) {
#ifdef _WIN32
    ::_putenv_s(name.c_str(), value.c_str());
#else
    ::setenv(name.c_str(), value.c_str(), 1);
#endif
}

// Windows knows no empty variable: setting "" removes it.
inline void unsetVariable(const std::string& name) {
#ifdef _WIN32
    ::_putenv_s(name.c_str(), "");
#else
    ::unsetenv(name.c_str());
#endif
}

inline std::optional<std::string> variable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
}

class ScopedVariable {
public:
    // value nullopt: unset for the scope.
    ScopedVariable(std::string name, const std::optional<std::string>& value)
        : name_(std::move(name)), old_(variable(name_)) {
        if (value)
            setVariable(name_, *value);
        else
            unsetVariable(name_);
    }
    ~ScopedVariable() {
        if (old_)
            setVariable(name_, *old_);
        else
            unsetVariable(name_);
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

}  // namespace quarnell::testing
