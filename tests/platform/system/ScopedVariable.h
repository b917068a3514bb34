/*
 * Remembers an environment variable's value, changes it, and restores the remembered state when
 * the scope ends.
 */
#pragma once

#include <cstdlib>
#include <optional>
#include <string>

// Sets (or with null unsets) an environment variable for one scope.
class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value) : mName(name)
    {
        if (const char* old = std::getenv(name))
            mOld = old;
        value ? setenv(name, value, 1) : unsetenv(name);
    }
    ~ScopedVariable() { mOld ? setenv(mName, mOld->c_str(), 1) : unsetenv(mName); }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    // Only the pointer is kept, so the name must outlive the object.
    const char* mName;
    // Empty when the variable was not set at all.
    std::optional<std::string> mOld;
};
