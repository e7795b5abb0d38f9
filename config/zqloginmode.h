#pragma once

// 0 after a local-account login, 2 after a cloud-account login; set by the login dialog.
extern int g_loginMode;

constexpr int kLocalLoginMode = 0;
constexpr int kCloudLoginMode = 2;
