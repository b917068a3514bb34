/*
 * Loads and saves one user file, checking before each replacement or removal that the file still
 * holds what this run last saw there. The caller is expected to call Read first, then KeepAside if
 * that failed, and Write or Remove after that. Read, Write and Remove leave a digest of the
 * content in known, and the next save compares the disk with it. A save passes the bound, follows
 * a moved folder, skips a repeat of a known failure, renames a foreign file away and then writes.
 * Failed saves meet in TellSaveFailure, which speaks once per object.
 */
#include "platform/system/UserStoreFile.h"

#include "platform/system/AtomicFile.h"
#include "platform/system/PathResolver.h"
#include "platform/system/PlainFile.h"
#include "platform/system/SaveFolderPlace.h"
#include "platform/system/WarningOutput.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace Vorn::Platform
{

namespace
{

namespace fs = std::filesystem;

constexpr const char* kAsideMark = ".unreadable";
constexpr const char* kChangedMark = ".changed";
// Starts in lower case and has no full stop, since it is joined into the warning line after "; "
// and made a sentence by Sentence for the screen.
constexpr const char* kWriteAdvice =
    "make it and its folder writable, or free room on its disk, and the next change is saved";

// Whether something is at path and nobody may write it (the user marked it read-only). A link
// counts as itself: what it points to is never written.
bool MarkedReadOnly(const fs::path& path)
{
    // The parent of a bare file name is an empty path, which stands for the current folder.
    struct stat status = {};
    return ::lstat(path.empty() ? "." : path.c_str(), &status) == 0 && !S_ISLNK(status.st_mode) &&
           (status.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
}

// The first free name "<path><mark>", "<path><mark>.2", ...; empty when none is.
std::string FreeAsideName(const std::string& path, const char* mark)
{
    for (int n = 1; n < 1000; ++n)
    {
        const std::string candidate = path + mark + (n > 1 ? "." + std::to_string(n) : "");
        std::error_code error;
        // symlink_status looks at the link itself, so a dangling link counts as a taken name;
        // rename would replace it.
        if (!fs::exists(fs::symlink_status(candidate, error)))
            return candidate;
    }
    return {};
}

// The text with a capital first letter and a full stop.
std::string Sentence(std::string text)
{
    if (!text.empty() && text[0] >= 'a' && text[0] <= 'z')
        text[0] = static_cast<char>(text[0] - 'a' + 'A');
    return text + ".";
}

// std::hash promises equal results only within one run, which is enough here: digests stay in
// memory and are never written to disk.
size_t Digest(std::string_view bytes)
{
    return std::hash<std::string_view>()(bytes);
}

// What changes when something is done to what is at path, as a text.
std::string StatusText(const fs::path& path)
{
    struct stat status = {};
    if (::lstat(path.empty() ? "." : path.c_str(), &status) != 0)
        return "none";
    // The change time moves on a write, a chmod or a rename of the file, and for a folder when an
    // entry is added or removed. The inode number tells a replaced file from the old one.
    return std::to_string(status.st_ino) + " " + std::to_string(status.st_mode) + " " +
           std::to_string(status.st_ctim.tv_sec) + "." + std::to_string(status.st_ctim.tv_nsec);
}

} // namespace

UserStoreFile::UserStoreFile(std::string storeSubject, std::string filePath, size_t bound)
    : subject(std::move(storeSubject)), path(std::move(filePath)), maxBytes(bound)
{
    if (!path.empty())
        RemoveStaleTemporaries(path);
}

UserStoreFile::ReadResult UserStoreFile::Read(std::string& bytes, std::string& problem)
{
    const ReadResult result = ReadFile(bytes, problem);
    // What could not be read is kept aside by the caller: no file stays in its place.
    known = Known{result == ReadResult::Read, Digest(bytes)};
    return result;
}

UserStoreFile::ReadResult UserStoreFile::ReadFile(std::string& bytes, std::string& problem) const
{
    bytes.clear();
    problem.clear();
    if (path.empty())
        return ReadResult::Missing;
    const int fd = PlainFile::OpenForReading(path.c_str());
    if (fd < 0)
    {
        // ENOTDIR means that a part of the path is a file and not a folder, so nothing can be at
        // the path either.
        if (errno == ENOENT || errno == ENOTDIR)
            return ReadResult::Missing;
        problem = std::strerror(errno);
        return ReadResult::Failed;
    }
    problem = PlainFile::Read(fd, {maxBytes, ", more than the file can hold"}, bytes);
    ::close(fd);
    if (problem.empty())
        return ReadResult::Read;
    // Drops a partial read and gives its memory back, so that the caller never takes half a file
    // for the whole.
    bytes.clear();
    bytes.shrink_to_fit();
    return ReadResult::Failed;
}

void UserStoreFile::KeepAside(const std::string& problem, const std::string& outcome)
{
    const std::string unread = subject + " file " + path + " could not be read (" + problem + ")";
    const std::string aside = FreeAsideName(path, kAsideMark);
    if (aside.empty() || std::rename(path.c_str(), aside.c_str()) != 0)
    {
        // Nothing sets this back: Write and Remove return false for the rest of the object's life,
        // without a further report. A path with no file at it ends here too, because rename fails,
        // so call this only after a Failed read.
        saveRefused = true;
        WarningOutput::Write(unread + " and could not be kept aside (" +
                             (aside.empty() ? "no free name" : std::strerror(errno)) + "); " +
                             subject + " will not be saved");
        return;
    }
    WarningOutput::Write(unread + "; it was kept as " + aside + "; " + outcome);
}

bool UserStoreFile::Write(std::string_view bytes)
{
    if (saveRefused)
        return false;
    if (path.empty())
    {
        TellSaveFailure("there is no folder for it");
        return false;
    }
    if (!Holds(bytes.size()) || !FollowFolder())
        return false;
    // Compared after FollowFolder, which may change the path that PlaceState describes. With a
    // full disk, the same bytes are turned away here until the state's end goes from "full" to
    // "room" or another part of it changes.
    const size_t digest = Digest(bytes);
    // What failed fails again until something changes.
    if (failedWrite && failedWrite->digest == digest &&
        failedWrite->place == PlaceState(bytes.size()))
        return false;
    if (!KeepChangedAside() || !WriteHere(bytes))
    {
        // The state is taken after the attempt, since the attempt itself can alter the folder (a
        // rename, a folder made). A state from before it would differ at the next call and let the
        // same failure repeat.
        failedWrite = FailedWrite{digest, PlaceState(bytes.size())};
        return false;
    }
    failedWrite.reset();
    known = Known{true, digest};
    return true;
}

bool UserStoreFile::IsKnown(ReadResult now, const std::string& bytes) const
{
    if (!known)
        return false;
    // A Failed read matches neither case, so a file that has become unreadable or too large counts
    // as changed.
    return known->present ? now == ReadResult::Read && Digest(bytes) == known->digest
                          : now == ReadResult::Missing;
}

bool UserStoreFile::AsLastKnown() const
{
    std::string bytes;
    std::string problem;
    return IsKnown(ReadFile(bytes, problem), bytes);
}

bool UserStoreFile::FollowFolder()
{
    const fs::path file(path);
    const std::string folder = file.parent_path().string();
    const std::string now = SaveFolderPlace::Now(folder);
    if (now.empty())
    {
        TellSaveFailure("its folder " + folder +
                        " was taken away while the program ran and no other could be made");
        return false;
    }
    // Only the folder part changes, and for all later calls. What is known stays valid, as it
    // describes content and not a place: the same file in the moved folder still matches.
    if (now != folder)
        path = (fs::path(now) / file.filename()).string();
    return true;
}

bool UserStoreFile::Remove()
{
    if (saveRefused || path.empty() || !FollowFolder() || !KeepChangedAside())
        return false;
    std::error_code error;
    // A file already gone is no error for fs::remove, so that counts as removed.
    fs::remove(path, error);
    if (error)
    {
        TellSaveFailure(path + " cannot be removed (" + error.message() + ")", kWriteAdvice);
        return false;
    }
    known = Known{};
    return true;
}

bool UserStoreFile::KeepChangedAside()
{
    std::string bytes;
    std::string problem;
    // Before any Read or Write nothing is known, and whatever is at the path is passed over as if
    // missing. The guard therefore works only once the file has been read.
    const ReadResult now = known ? ReadFile(bytes, problem) : ReadResult::Missing;
    // A file taken away leaves nothing to keep.
    if (now == ReadResult::Missing || IsKnown(now, bytes))
        return true;
    const std::string aside = FreeAsideName(path, kChangedMark);
    if (aside.empty() || std::rename(path.c_str(), aside.c_str()) != 0)
    {
        TellSaveFailure(path + " was changed by another program and cannot be kept aside (" +
                        (aside.empty() ? "no free name" : std::strerror(errno)) + ")");
        return false;
    }
    // The path is vacant now. If the write that follows fails, the next try finds the file
    // missing, as known, and does not set aside or warn again.
    known = Known{};
    WarningOutput::Write(subject + " file " + path +
                         " was changed by another program since this run read or wrote it; it "
                         "was kept as " +
                         aside + ", and this run's " + subject + " is saved in its place");
    return true;
}

std::string UserStoreFile::PlaceState(size_t size) const
{
    const fs::path target(path);
    struct statvfs disk = {};
    // The free space must exceed size: 10 free blocks of 4096 bytes are 40960, so 40959 bytes have
    // room and 40960 do not. A failed statvfs counts as full.
    const bool room =
        ::statvfs(target.has_parent_path() ? target.parent_path().c_str() : ".", &disk) == 0 &&
        disk.f_bavail * disk.f_frsize > size;
    return StatusText(target) + "|" + StatusText(target.parent_path()) + "|" +
           (room ? "room" : "full");
}

bool UserStoreFile::WriteHere(std::string_view bytes)
{
    std::error_code made;
    const fs::path target(path);
    const fs::path folder = target.parent_path();
    if (!folder.empty() && !fs::exists(folder, made))
    {
        fs::create_directories(folder, made);
        std::error_code ignored;
        // Only the innermost folder made here becomes private to its owner; one that already
        // existed keeps its permissions. A failure is ignored because the folder can still serve.
        fs::permissions(folder, fs::perms::owner_all, ignored);
    }
    // The first reason found wins, and the write is tried only when none applies. The read-only
    // marks need their own check, because replacing a file by rename asks for permission on its
    // folder, not on the file.
    std::string why;
    if (made)
        why = "its folder cannot be made: " + made.message();
    else if (MarkedReadOnly(target))
        why = "it is marked read-only";
    else if (MarkedReadOnly(folder))
        why = "its folder is marked read-only";
    else if (WriteFileAtomically(target, bytes, &why))
        return true;
    TellSaveFailure(path + " cannot be written (" + why + ")", kWriteAdvice);
    return false;
}

bool UserStoreFile::Holds(size_t size, const std::string& advice)
{
    // A size equal to the bound still passes.
    if (size <= maxBytes)
        return true;
    const std::string why = "it would take " + std::to_string(size) + " bytes, more than the " +
                            PlainFile::BoundText(maxBytes) + " it can hold";
    TellSaveFailure(KeptAsItWas(why), advice);
    return false;
}

void UserStoreFile::RefuseSave(const std::string& why)
{
    // Leaves no lasting refusal: a later Write is judged afresh.
    TellSaveFailure(KeptAsItWas(why));
}

std::string UserStoreFile::KeptAsItWas(const std::string& why) const
{
    return path.empty() ? why : path + " is kept as it was (" + why + ")";
}

bool UserStoreFile::IsFileOf(const std::string& path, const fs::path& candidate)
{
    if (path.empty())
        return false;
    const fs::path file(path);
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(file.parent_path(), error);
    // The error is tested again after the comparison because the second weakly_canonical call sets
    // it anew.
    if (error || folder != fs::weakly_canonical(candidate.parent_path(), error) || error)
        return false;
    const std::string name = PathResolver::FoldName(file.filename().string());
    const std::string other = PathResolver::FoldName(candidate.filename().string());
    // The dot keeps neighbours out: for "settings.xml", "settings.xml.changed.2" matches and
    // "settings.xml2" does not.
    return other == name || other.starts_with(name + ".");
}

void UserStoreFile::Tell(const std::string& what) const
{
    WarningOutput::Write(subject + " file " + path + ": " + what);
}

void UserStoreFile::TellSaveFailure(const std::string& why, const std::string& advice)
{
    if (saveFailureTold)
        return;
    // Set before the teller runs, so a save tried from inside it cannot report again. A later
    // successful save does not clear it.
    saveFailureTold = true;
    const std::string happened =
        subject + " cannot be saved: changes made now are lost when the program ends";
    SaveFailure failure;
    failure.line = subject + " cannot be saved: " + why +
                   "; changes made now are lost when the program ends" +
                   (advice.empty() ? "" : "; " + advice);
    // With no advice and the reason "there is no folder for it", the screen gets what happened, a
    // blank line and "There is no folder for it."
    failure.onScreen = Sentence(happened) + (advice.empty() ? "" : " " + Sentence(advice)) +
                       "\n\n" + Sentence(why);
    if (saveFailureTeller)
        saveFailureTeller(failure);
    else
        WarningOutput::Write(failure.line);
}

} // namespace Vorn::Platform
