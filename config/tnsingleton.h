#pragma once

// A process-wide instance created on first use and kept until exit.
template <typename T>
class tnSingleton
{
public:
    static T *getInstance()
    {
        static T instance;
        return &instance;
    }
};
