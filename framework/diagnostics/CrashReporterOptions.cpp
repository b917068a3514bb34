/*
 * Reads the reporter's command line back into a struct. IsReporterRun decides whether this is a
 * reporter run at all, and Parse then tries each argument against the known options and ignores
 * those it does not know.
 */
#include "framework/diagnostics/CrashReporterOptions.h"

#include "framework/diagnostics/LeadingDecimal.h"

#include <cstring>
#include <sstream>

namespace Vorn
{

namespace
{

// The value after the option's name, when the argument is that option.
bool ValueOf(const char* argument, const char* option, std::string& value)
{
    // A match by prefix: "-crashtitle=Boom" gives "Boom", and "-crashtitle=" matches with an empty
    // value. Without a match the value is left as it was.
    const size_t length = std::strlen(option);
    if (std::strncmp(argument, option, length) != 0)
        return false;
    value = argument + length;
    return true;
}

std::vector<std::string> SplitAnswers(const std::string& text)
{
    std::vector<std::string> answers;
    std::istringstream stream(text);
    for (std::string answer; std::getline(stream, answer, ',');)
    {
        // Empty parts are skipped, so "send,,continue" gives two answers.
        if (!answer.empty())
            answers.push_back(answer);
    }
    return answers;
}

} // namespace

bool CrashReporterOptions::IsReporterRun(int argc, const char* const* argv)
{
    std::string value;
    for (int i = 1; i < argc; ++i)
    {
        // The report option alone decides, even with an empty value, which is what the crashed
        // program passes when it could not write the report.
        if (ValueOf(argv[i], kReport, value))
            return true;
    }
    return false;
}

CrashReporterOptions CrashReporterOptions::Parse(int argc, const char* const* argv)
{
    CrashReporterOptions options;
    for (int i = 1; i < argc; ++i)
    {
        const char* argument = argv[i];
        std::string value;
        // A match writes straight into the field and ends the chain. An option given twice keeps
        // its last value.
        if (ValueOf(argument, kReport, options.reportFile) ||
            ValueOf(argument, kTitle, options.title) ||
            ValueOf(argument, kServer, options.server) ||
            ValueOf(argument, kProduct, options.productName) ||
            ValueOf(argument, kVersion, options.productVersion) ||
            ValueOf(argument, kComment, options.comment))
            continue;
        if (ValueOf(argument, kNotice, value))
            options.noticeDescriptor = LeadingDecimal(value);
        else if (ValueOf(argument, kAttachment, options.attachmentPath))
            options.hasAttachment = true;
        else if (std::strcmp(argument, kApplication) == 0)
            options.hasApplication = true;
        else if (ValueOf(argument, kField, value))
        {
            // Splits at the first equals sign, so a value may contain more of them: "a=b=c" stores
            // "b=c" under "a". A field without one is dropped.
            const size_t equals = value.find('=');
            if (equals != std::string::npos)
                options.fields[value.substr(0, equals)] = value.substr(equals + 1);
        }
        else if (ValueOf(argument, kAnswers, value))
        {
            // Set even when the list of answers is empty, so the option by itself keeps the
            // windows away.
            options.scripted = true;
            options.answers = SplitAnswers(value);
        }
    }
    return options;
}

} // namespace Vorn
