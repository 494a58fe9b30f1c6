#pragma once
// Saving a file whole or not at all, in two steps: the file is opened before
// its bytes are made, so that a save that cannot succeed fails before the
// work; the bytes then go to a temporary file beside the result, which is
// renamed over it once every byte is written.
#include <cstdint>
#include <functional>
#include <memory>

#include "AnsiString.h"
#include "ByteSink.h"
#include "IoPieces.h"

class AtomicSave {
public:
    // Opens the result at path for saving. A new file takes the system's
    // default permissions, a replaced one keeps its own. The temporary has a
    // short name of its own, which fits wherever the result's does. Written
    // in place instead (an incomplete write then leaves it incomplete): a
    // result of several names, and on POSIX one whose owner and group cannot
    // be kept or in a folder that takes no new file. Written as a stream,
    // never created, replaced or emptied: a FIFO or a character device (a
    // terminal, /dev/null; on Windows NUL, CON and pipes). Raises "Cannot
    // create file <path>" when no file can be made there, the name is longer
    // than the folder takes, the result may not be written (read-only by its
    // mode or, on Windows, by its attribute), is a folder or another kind of
    // file (a block device, a socket), or its links loop.
    //
    // On POSIX: through symbolic links the file they lead to is written, its
    // temporary beside it, and the links stay; a replaced file keeps its
    // owner and group; the temporary has no name while it is written where
    // the file system allows it, and elsewhere SIGINT, SIGTERM and SIGHUP
    // remove it before they end the program. On Windows the whole file
    // replaces the old one by MoveFileExW, and Ctrl+C or a closed console
    // remove the temporary.
    explicit AtomicSave(const AnsiString& path);
    // Without a write, or after a failed one: the temporary goes and an
    // existing file is as it was, but for in-place writing.
    ~AtomicSave();
    AtomicSave(const AtomicSave&) = delete;
    AtomicSave& operator=(const AtomicSave&) = delete;

    // The path as it was given.
    const AnsiString& Path() const;

    // Writes the pieces, none of them empty, in order as the whole file, and
    // gives it the result's name. Once. Raises "Stream write error" when the
    // bytes cannot all be written (a full disk, a file size limit); an
    // existing file survives, but for in-place writing. The pieces are used
    // up in the writing.
    void Write(IoPieces& pieces);
    // The same for bytes that an encoder makes as it goes: encode hands them,
    // in order, to the sink it is given. Raises as above, and lets what
    // encode raises through, with the same outcome. An encoder that knows
    // the file's size beforehand gives it (0: not known): the file then has
    // its blocks before the writing, as the pieces' file has.
    void Write(const std::function<void(const ByteSink& sink)>& encode, std::uint64_t size = 0);

    class Target;  // what each system opens

private:
    std::unique_ptr<Target> target_;
};
