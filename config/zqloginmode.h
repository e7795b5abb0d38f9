#pragma once

// 0 after a local-account login, 2 after a cloud-account login; set by the login dialog.
extern int g_loginMode;
