// SPDX-License-Identifier: GPL-2.0-or-later
#include "dos/error.h"

namespace dos {

// Gives the wording for a run-time error code by a plain switch. The one-argument RuntimeError
// constructor hands the result to std::runtime_error, so every path must return a real string,
// never null. The strings are literals: they outlive any caller and must not be freed.
const char* error_message(ErrorCode code) {
    switch (code) {
        case ErrorCode::IllegalFunctionCall: return "Illegal function call";
        case ErrorCode::OutOfMemory: return "Out of memory";
        case ErrorCode::BadFileNumber: return "Bad file number";
        case ErrorCode::FileNotFound: return "File not found";
        case ErrorCode::FileAlreadyOpen: return "File already open";
        case ErrorCode::DeviceIOError: return "Device I/O error";
        case ErrorCode::DiskFull: return "Disk full";
        case ErrorCode::InputPastEndOfFile: return "Input past end of file";
        case ErrorCode::PermissionDenied: return "Permission denied";
        case ErrorCode::DiskNotReady: return "Disk not ready";
        case ErrorCode::PathNotFound: return "Path not found";
        case ErrorCode::InvalidPropertyValue: return "Invalid property value";
        case ErrorCode::ObjectNotFound: return "Object required";
        case ErrorCode::PropertyNotSupported: return "Object doesn't support this property or method";
    }
    // A cast can put a number without a case into ErrorCode, such as 6; it ends here.
    return "Unprintable error";
}

}  // namespace dos
