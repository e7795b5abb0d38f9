#pragma once

// While one lives, group decisions and the devices of groups are remembered, so that one walk over the
// tree asks each group once however many channels it holds. Make one only around a walk that changes no
// node or device; passes nest. GUI thread only.
class zqnodefilterpass
{
public:
    zqnodefilterpass();
    ~zqnodefilterpass();
    zqnodefilterpass(const zqnodefilterpass &) = delete;
    zqnodefilterpass &operator=(const zqnodefilterpass &) = delete;

private:
    bool m_owner = false;
};
