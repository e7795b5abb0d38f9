#pragma once

#include <functional>
#include <string>

// The device log: one process-wide file that every own-kind operation writes a line to, placed by the
// "log_path" of "ZQNet.ini" beside the executable. Nothing is written while it is closed. Never give it a
// password, token or cookie.

// printf-style; the line gets the local time in front. A line longer than a log line may be is cut and still
// ends with a line feed.
void device_log(const char *format, ...) __attribute__((format(printf, 1, 2)));

// Receives one device log entry, the text after the time stamp; the readers of device data take one so that
// their entries can be watched apart.
using wrapper_log_fn = std::function<void(const std::string &entry)>;
// The entry to the receiver, or to the device log when there is none.
void device_log_entry(const wrapper_log_fn &receiver, const std::string &entry);

// Reads "ZQNet.ini" in the folder and opens the log it names; false (log closed) when there is none.
bool device_log_open_from(const std::string &folder);
// The folder of the running program.
std::string device_log_program_folder();
void device_log_close();
bool device_log_is_open();
std::string device_log_path();
