#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Vorn::Platform
{

// The file of a store the user keeps (the settings, the players' progress), guarded so that
// nothing in it is lost silently: a file that cannot be read in full is kept aside beside it
// as "<file>.unreadable" and never overwritten by what was read of it; the first save that
// fails is reported; temporary files that a killed writer left are removed when the store is
// made; nothing is written that the next start would not read (a file past the bound); a file
// that another program put in its place since this run last read or wrote it is kept aside as
// "<file>.changed" before the save; a write that failed is not tried again with the same bytes
// until something changes at the file's place (its folder, the file, room on the disk). Each
// report is one warning line.
class UserStoreFile
{
public:
    enum class ReadResult
    {
        Read,
        Missing, // a first start
        Failed,  // the file is there but cannot be read
    };

    // subject names the store in reports ("settings"); path may be empty (nothing is saved). A
    // file larger than maxBytes is not read.
    UserStoreFile(std::string subject, std::string path, size_t maxBytes);

    const std::string& Path() const { return path; }

    // Reads the whole file, without waiting on anything that is not a plain file (a named
    // pipe, a device): that, a file larger than the bound and a failed read are Failed, with
    // problem saying why (the caller keeps the file aside).
    ReadResult Read(std::string& bytes, std::string& problem);
    // Keeps the file aside because of problem (what could not be read); outcome ends the report
    // ("the defaults are used"). When it cannot be kept aside, nothing is saved.
    void KeepAside(const std::string& problem, const std::string& outcome);
    // Replaces the file with bytes at once (Platform::WriteFileAtomically), making its folder
    // when missing; a link in the file's place is replaced itself. Refused when a file that
    // could not be read is still in the way, when the file or its folder is marked read-only,
    // and when bytes are more than the bound (Holds). The first failure is reported with its
    // reason.
    bool Write(std::string_view bytes);
    // Whether a file of size bytes is within the bound, so that the next start reads it; when
    // not, a save of it is refused (RefuseSave), and the report ends with advice (what the user
    // can do to make room), when given.
    bool Holds(size_t size, const std::string& advice = {});
    // Reports a save that the caller refuses because of why: the file stays as it was. Only
    // the first failed save is reported.
    void RefuseSave(const std::string& why);
    // Whether candidate (a host path) is the store's file at path, a temporary of its writer or
    // a copy set aside: in the same folder, named as the file or as the file, a dot and more,
    // letter case aside (the program's paths find files so).
    static bool IsFileOf(const std::string& path, const std::filesystem::path& candidate);

    // Whether the file is still what this run last read or wrote there (or still missing).
    // False before the file was read or written: nothing is known of it.
    bool AsLastKnown() const;
    // Removes the file (a store that holds nothing writes no empty file); what another program
    // put there since this run read or wrote it is kept aside first. True when no file is left.
    bool Remove();

    // Tells what the reader of the file found that the user should know, in one line.
    void Tell(const std::string& what) const;

    // A failed save told: the warning line, and the same for the screen, which leads with what
    // happened and what to do, the file's path and the reason last.
    struct SaveFailure
    {
        std::string line;
        std::string onScreen;
    };
    using Teller = std::function<void(const SaveFailure& failure)>;
    // The report of a failed save goes to teller instead of the warning output (a program that
    // shows it on the screen as well).
    void SetSaveFailureTeller(Teller teller) { saveFailureTeller = std::move(teller); }

private:
    // What this run last read or wrote at the path: whether a file was there, and its bytes'
    // digest.
    struct Known
    {
        bool present = false;
        size_t digest = 0;
    };
    // A write that failed: its bytes' digest and the state of the file's place after it.
    struct FailedWrite
    {
        size_t digest = 0;
        std::string place;
    };

    ReadResult ReadFile(std::string& bytes, std::string& problem) const;
    // Whether what the file's place holds now (a read's result and bytes) is what this run
    // last knew there.
    bool IsKnown(ReadResult now, const std::string& bytes) const;
    // Follows the file when its folder was moved or replaced (Platform::SaveFolderPlace); false
    // (reported) when there is no folder for it.
    bool FollowFolder();
    // Keeps aside what another program put at the path since this run read or wrote it; false
    // (reported) when it cannot be kept aside.
    bool KeepChangedAside();
    // The file, its folder and whether the disk has room for size bytes, as a text to compare.
    std::string PlaceState(size_t size) const;
    bool WriteHere(std::string_view bytes);
    void TellSaveFailure(const std::string& why, const std::string& advice = {});
    // "<path> is kept as it was (<why>)".
    std::string KeptAsItWas(const std::string& why) const;

    std::string subject;
    std::string path;
    size_t maxBytes;
    bool saveRefused = false; // a file that could not be read is still in the way
    bool saveFailureTold = false;
    std::optional<Known> known;
    std::optional<FailedWrite> failedWrite;
    Teller saveFailureTeller;
};

} // namespace Vorn::Platform
