#pragma once

// The two flags of the record path choice, both false until the record-path dialog sets them.
class RecordPath
{
public:
    bool flagA = false;
    bool flagB = false;
};
