// Carries the precompiled header that the areas reuse.
