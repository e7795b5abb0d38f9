#pragma once

// What the stand-ins of the other kinds' back ends share: a device object that only exists, and the answers of
// operations that cannot reach a device yet.
namespace vendor_standin {

void *create(int kind);
// 0, or -4 for a handle that is not a device of this kind.
int destroy(int kind, void *device);
int logout(int kind, void *device);
// -4 for a handle that is not a device of this kind, else -1: nothing reaches a device.
int device_call(int kind, void *device);
// -5 for a handle that is not a session of this kind, else -1. No stand-in makes a session.
int session_call(int kind, void *session);
int stop(int kind, void *session);
// 0: the value of a played time or a picture id when there is none.
int session_value(int kind, void *session);

}  // namespace vendor_standin
