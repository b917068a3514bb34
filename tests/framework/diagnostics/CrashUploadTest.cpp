/*
 * Checks the HTTP request that CrashUpload::BuildRequest makes from a crash report's content. Part
 * and Head write the expected multipart pieces out by hand, and the tests join them in the order
 * the request must have. The body is built first, because its size goes into the Content-Length of
 * the head. Edge cases cover an empty comment, an attachment without data and a comment over the
 * limit.
 */
#include "framework/diagnostics/CrashUpload.h"

#include <gtest/gtest.h>

namespace Vorn
{
namespace
{

// Inside the body two more dashes go in front of this text, and the closing boundary has another
// two after it.
const std::string B = "---------------------------7d3e1f30eec";

std::string Part(const std::string& name, const std::string& value)
{
    return "--" + B + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value +
           "\r\n";
}

// The length counts the body alone, without the blank line that ends the head.
std::string Head(const std::string& host, size_t length)
{
    return "POST /morrel_error.php HTTP/1.1\r\n"
           "Content-Type: multipart/form-data; boundary=" +
           B +
           "\r\n"
           "User-Agent: Mozilla/4.0 (compatible; dunmir)\r\n"
           "Host: " +
           host + "\r\nContent-Length: " + std::to_string(length) +
           "\r\n"
           "Connection: close\r\n\r\n";
}

CrashUploadContent SampleContent()
{
    CrashUploadContent content;
    content.server = "reports.example.com:8080";
    content.productName = "Tavik";
    content.productVersion = "1.0";
    content.title = "Exception at 0002:00001EE7";
    content.report = "Exception: Access Violation\r\n";
    return content;
}

TEST(CrashUploadTest, BuildsTheMultipartRequestByteForByte)
{
    CrashUploadContent content = SampleContent();
    // Given as b, a but expected as a, b: extra fields come out sorted by name, ahead of the fixed
    // parts.
    content.fields = {{"b", "2"}, {"a", "1"}};
    content.comment = "It froze.";
    content.hasAttachment = true;
    // The length is given so that the zero byte in the middle stays part of the data.
    content.attachment = std::string("D\0M", 3);

    const std::string body =
        Part("a", "1") + Part("b", "2") + Part("prod", "Tavik") + Part("version", "1.0") +
        Part("usertext", "It froze.") + Part("errortitle", "Exception at 0002:00001EE7") +
        Part("errortext", "Exception: Access Violation\r\n") + "--" + B +
        "\r\nContent-Disposition: form-data; name=\"demofile\"; filename=\"dunmir.dmo\"\r\n"
        "Content-Type: application/octet-stream\r\n\r\n" +
        std::string("D\0M", 3) + "\r\n--" + B + "--\r\n";
    EXPECT_EQ(CrashUpload::BuildRequest(content),
              Head("reports.example.com:8080", body.size()) + body);
}

TEST(CrashUploadTest, EmptyCommentNoAttachmentAndALongComment)
{
    CrashUploadContent content = SampleContent();
    content.server = "reports.example.com";
    // An empty comment still gets its usertext part, while without an attachment the demofile part
    // is left out.
    const std::string body = Part("prod", "Tavik") + Part("version", "1.0") + Part("usertext", "") +
                             Part("errortitle", "Exception at 0002:00001EE7") +
                             Part("errortext", "Exception: Access Violation\r\n") + "--" + B +
                             "--\r\n";
    EXPECT_EQ(CrashUpload::BuildRequest(content), Head("reports.example.com", body.size()) + body);

    // An attachment that could not be read is sent empty.
    content.hasAttachment = true;
    // Three line breaks in a row: the end of the header line, the blank line, and the end of the
    // empty data.
    EXPECT_NE(CrashUpload::BuildRequest(content).find("application/octet-stream\r\n\r\n\r\n--"),
              std::string::npos);

    content.comment = std::string(10000, 'c');
    const std::string request = CrashUpload::BuildRequest(content);
    // Of 10000 characters 8191 are kept. The first search finds a run of exactly that length, and
    // the second makes sure no longer run exists.
    EXPECT_NE(request.find("\r\n\r\n" + std::string(8191, 'c') + "\r\n--"), std::string::npos);
    EXPECT_EQ(request.find(std::string(8192, 'c')), std::string::npos);
}

} // namespace
} // namespace Vorn
