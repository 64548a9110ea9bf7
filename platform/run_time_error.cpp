#include "platform/run_time_error.h"

#include <cerrno>

namespace kestrel::platform {

std::string StandardDescription(int32_t number) {
  switch (number) {
    case err::InvalidProcedureCall: return "Invalid procedure call or argument";
    case err::OutOfMemory: return "Out of memory";
    case err::SubscriptOutOfRange: return "Subscript out of range";
    case err::BadFileNameOrNumber: return "Bad file name or number";
    case err::FileNotFound: return "File not found";
    case err::DeviceIOError: return "Device I/O error";
    case err::FileAlreadyExists: return "File already exists";
    case err::DiskFull: return "Disk full";
    case err::DeviceUnavailable: return "Device unavailable";
    case err::PermissionDenied: return "Permission denied";
    case err::DiskNotReady: return "Disk not ready";
    case err::PathFileAccessError: return "Path/File access error";
    case err::PathNotFound: return "Path not found";
    case err::InvalidPropertyValue: return "Invalid property value";
    case err::InvalidPropertyArrayIndex: return "Invalid property array index";
    // Any number without a case gets this general text, so the description is never empty.
    default: return "Application-defined or object-defined error";
  }
}

// The base class is initialised first and copies the text; only then is the parameter moved into
// description_.
RunTimeError::RunTimeError(int32_t number, std::string description)
    : std::runtime_error(description), number_(number), description_(std::move(description)) {}

RunTimeError::RunTimeError(int32_t number) : RunTimeError(number, StandardDescription(number)) {}

RunTimeError ErrorFromErrno(int e) {
  switch (e) {
    case ENOENT: return RunTimeError(err::PathNotFound);
    case ENOTDIR: return RunTimeError(err::PathNotFound);
    case EACCES:
    case EPERM:
    case EROFS: return RunTimeError(err::PermissionDenied);
    case EEXIST: return RunTimeError(err::FileAlreadyExists);
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return RunTimeError(err::DiskFull);
    case ENOMEDIUM:
    case ENODEV:
    case ENXIO:
    case ENOTCONN:
    case ESTALE: return RunTimeError(err::DeviceUnavailable);
    case EAGAIN: return RunTimeError(err::DiskNotReady);
    case EIO: return RunTimeError(err::DeviceIOError);
    case ENOMEM: return RunTimeError(err::OutOfMemory);
    case ENAMETOOLONG: return RunTimeError(err::PathFileAccessError, "Path/File access error: the name is too long");
    case EXDEV:
      return RunTimeError(err::PathFileAccessError, "Path/File access error: the new name is on another file system");
    case EINVAL:
    case ELOOP:
    case EISDIR:
    case EBUSY:
    case ETXTBSY:
    default: return RunTimeError(err::PathFileAccessError);
  }
}

}  // namespace kestrel::platform
