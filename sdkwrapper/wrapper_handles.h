#pragma once

// The handles the back ends have handed out and not yet freed. The call surface resolves a handle here before
// it touches the object behind it, so that a stale or made-up handle is refused instead of dereferenced.
// Resolving does not keep the object alive: the caller must not free a handle while another thread uses it.
namespace wrapper_handles {

enum role { device_handle, session_handle };

void add(void *handle, int kind, role r);
void remove(void *handle);
bool known(void *handle, int kind, role r);

template <class T>
T *resolve(void *handle, int kind, role r)
{
    return known(handle, kind, r) ? static_cast<T *>(handle) : nullptr;
}

}  // namespace wrapper_handles
