#pragma once

// The first-password paths of the "/API/" JSON API: account rules, transfer keys and the first password, plain
// or sealed under the device's x25519 key.
void zqdevsimPasswordRoutes();
