#pragma once

#include <map>
#include <string>

namespace Vorn
{

// What the crash reporter asks of the application when something goes wrong: it is
// told of the crash and gives the report's text, fields and extra part. The
// application implements it.
class CrashHost
{
public:
    virtual ~CrashHost() = default;

    virtual void OnCrash() = 0;
    virtual std::string GetCrashReportText() = 0;
    virtual void AddCrashReportFields(std::map<std::string, std::string>& fields) = 0;
    virtual std::string GetCrashReportExtra() = 0;
};

} // namespace Vorn
