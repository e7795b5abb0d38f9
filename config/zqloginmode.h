#pragma once

// 0 after a local-account login, 2 after a cloud-account login; set by the login dialog.
extern int g_loginMode;

constexpr int kLocalLoginMode = 0;
constexpr int kCloudLoginMode = 2;

// A local or cloud account is signed in (any other mode is the single-device mode).
inline bool isAccountLoginMode() { return g_loginMode == kLocalLoginMode || g_loginMode == kCloudLoginMode; }
