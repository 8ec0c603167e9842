// Replacing a file safely: a writer writes under a temporary name in the
// file's folder, and the temporary is renamed over the file only when the
// whole file was written and closed, so a failed write never leaves a
// damaged or empty file in place of the old one.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace talvo {

// A file beside a path, created empty by this run alone, in a private
// folder of its own: a hidden folder made beside the path for it, which
// only the run's user may enter (mode 0700, without the access list a
// folder may hand down), named after the file, the host, its boot and
// the run (stale_temporaries.h), and made exclusively (a name that exists
// already is never taken over, another is formed). Whoever else may write
// the folder beside the path can rename the private folder or put
// something in its place, and that steers nothing: every step after it is
// made goes through descriptors of the folders (the folder beside the
// path and the private folder), never by a path, so the final rename
// moves exactly this file, and a name planted where the file goes is
// replaced, never followed. The file is created without following a link
// and held open, with a lock that tells every sweep of stale temporaries
// that a run holds it (even a run that is stopped, in another process
// namespace or on another host). Writers write it through a descriptor of
// that open (open_for_writer()), and its owner, permissions and sync go
// through that descriptor too. It is removed, with its private folder,
// when the object goes unless it was moved into place, and when a signal
// ends the run (pending_temporaries.h).
class temporary_file {
 public:
  temporary_file() = default;
  // mode: the permissions the file is created with, less the umask, as
  // any new file of the writer's own open gets them.
  explicit temporary_file(const std::string& beside, mode_t mode = 0666);
  ~temporary_file();
  temporary_file(temporary_file&& other) noexcept;
  temporary_file& operator=(temporary_file&& other) noexcept;
  temporary_file(const temporary_file&) = delete;
  temporary_file& operator=(const temporary_file&) = delete;

  // The file's path (in its private folder). When the file could not be
  // created, the name tried; empty when every name formed was taken.
  const std::string& path() const { return path_; }
  // The descriptor the file was created with (read and write), held until
  // the file is moved or removed; -1 when it could not be created.
  int descriptor() const { return fd_; }
  // A descriptor of the file for a writer, its own to close; -1, with
  // errno telling why, when the file could not be created.
  int open_for_writer() const;
  // Renames the file to target, replacing what the target's name holds;
  // a file that takes an old one's place is on the disk before the
  // rename, so that a crash leaves the old file or the new one, whole, and
  // the rename is put on the disk by the next sync_replaced_folders(). False when that
  // failed (the file is then removed), with errno telling why:
  // kTemporaryTaken or kTemporaryTakenNoFile (write_failure.h) when
  // another program removed the file from its private folder, and the
  // target stays as it was. Where a replacement batch is open on the
  // thread (replacement_batch.h), a file that replaces one is handed to the
  // batch, which puts it in place later (true).
  bool move_to(const std::string& target);
  // As move_to, now, whatever batch is open; synced: the file's data are
  // on the disk already.
  bool put_in_place(const std::string& target, bool synced = false);
  // Gives the file the name target, which must not exist: false, with
  // errno EEXIST, when it does (the file then stays, for another name).
  bool move_to_new(const std::string& target);
  // Makes the file a second name of the existing regular file (a hard
  // link: no byte copied, no room taken) in place of the empty file made,
  // so that move_to can put the existing file back under its name later.
  // False, with errno telling why, where the file system takes no second
  // name or the file is not a regular one; the temporary then stays as it
  // was.
  bool take_second_name_of(const std::string& existing);
  // Removes the file.
  void remove();
  // Whether the name still holds this file, and not something put in its
  // place.
  bool still_named() const;
  // The file's status as first asked (fstat of descriptor()); its device
  // and number stay the file's.
  const struct stat& status() const;

 private:
  bool make(const std::string& folder, const std::string& entry, mode_t mode);
  bool make_private_folder();
  // The descriptor of the target's folder, and its name there.
  int target_folder(const std::string& target, std::string& entry) const;
  void remove_private_folder();
  void forget();

  std::string path_;
  std::string folder_;       // the folder beside the path, with its delimiter
  std::string own_name_;     // the private folder's name in it
  std::string file_name_;    // the file's name in the private folder
  int entry_ = -1;           // in the table of pending temporaries
  bool ours_ = false;
  int beside_fd_ = -1;       // the folder beside the path
  int own_fd_ = -1;          // the private folder
  int fd_ = -1;
  int error_ = ENOENT;  // why the file could not be created
  mutable struct stat status_ {};
  mutable bool status_known_ = false;
  struct stat own_status_ {};
};

// Puts on the disk the folders where files took old ones' places since
// the last call (their renames): called before the program waits, and as
// it ends. A series of files replaced in one folder then waits for the
// disk once for the folder, not once for each file.
void sync_replaced_folders();

// The name a writer's scratch file for an output is made beside: the file
// the output's name leads to (links followed), or a name in the run's
// temporary folder when the output goes into one of the run's own streams
// or anything else that is not a regular file (a device, a pipe); a name
// that no output may take (unusable) as it is, so that the open refuses it.
std::string scratch_place(const std::string& output_name);

// For tests: the part of a temporary's name that tells runs apart comes
// from source instead of the process id and random bytes (nullptr: from
// those again).
void set_temporary_tag_source(std::string (*source)());

// How a target that exists and is not a regular file (a device such as
// /dev/null, a pipe) is written: directly, by a writer that writes its
// bytes in order, or from a scratch file copied into it at commit(), for a
// writer that places its bytes anywhere in its file or reads them back.
enum class device_writes { direct, from_scratch };

// The temporary beside one target file. The writer opens it with
// open_descriptor() or open_stream(), writes and closes it, then calls
// commit();
// a replacement left without commit() removes its temporary, so the target
// stays as it was. A target that is a symbolic link writes the file the
// link names (the end of a chain of links; a file not made yet is made
// there), and the link stays. A target that exists and is not a regular
// file (a device, a pipe) is written as devices says: directly, when
// the target itself is opened, or like a stream. A target that is
// one of the run's open descriptors (/dev/stdout) is written into that
// stream at commit(), in one piece, from a scratch file of the run's
// temporary folder: the file behind the stream is neither replaced nor
// cut. A file the run's user may not write is not replaced, and a named
// pipe that no program is reading is not waited on: the writer's open
// fails (errno EACCES, ENXIO).
class file_replacement {
 public:
  file_replacement() = default;
  // mode: as for temporary_file; a file replaced keeps its own.
  explicit file_replacement(const std::string& target_path, mode_t mode = 0666,
                            device_writes devices = device_writes::direct);
  ~file_replacement() { discard(); }
  file_replacement(file_replacement&& other) noexcept;
  file_replacement& operator=(file_replacement&& other) noexcept;
  file_replacement(const file_replacement&) = delete;
  file_replacement& operator=(const file_replacement&) = delete;

  // The file replaced (empty for a stream, or a device written from a
  // scratch file).
  const std::string& target() const { return target_; }
  const std::string& temporary() const { return direct_ ? target_ : temporary_.path(); }
  // A descriptor for the writer, its own to close: of the temporary, or of
  // the target written directly; -1, with errno telling why, when there
  // is none.
  int open_descriptor() const;
  // The same as a stream of the C library opened with the mode how ("wb",
  // "w+b"); nullptr, with errno telling why, when there is none.
  std::FILE* open_stream(const char* how) const;
  // True from construction until commit() or discard().
  bool pending() const { return pending_; }

  // Renames the temporary over the target, keeping the old file's owner,
  // group, permissions and access list where the run may set them (and
  // warning, once the file is in place, of those it may not); false when
  // that failed (the temporary is then removed), with errno telling why.
  bool commit();
  // Removes the temporary; the target stays as it was.
  void discard();

 private:
  void close_stream();

  std::string target_;
  temporary_file temporary_;
  bool direct_ = false;
  bool pending_ = false;
  int stream_ = -1;  // the descriptor written into at commit()
  int error_ = 0;    // why nothing can be written, when it was refused
};

enum class replace_result { written, not_opened, not_written };

// Writes the lines through the text unit to a temporary file beside
// target_path (a translated path) and renames it over target_path.
// open_code is the open's return code. On not_written the temporary file
// is removed and the target is as it was.
replace_result replace_text_file(int unit, const std::string& target_path, const std::vector<std::string>& lines,
                                 int& open_code, int32_t& status);

}  // namespace talvo
