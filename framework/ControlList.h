#pragma once

#include "ControlDesc.h"

// Singly linked list owning full copies of an effect's control records.
// Lists are short and walked only outside the audio path, so there is no index.
class CControlList
{
public:
    CControlList() = default;
    ~CControlList();
    CControlList(const CControlList&) = delete;
    CControlList& operator=(const CControlList&) = delete;

    void append(const CControlDesc& record);
    int count() const;
    CControlDesc* get(int position) const;
    // Removes the first record, in list order, whose controlId equals key's.
    void remove(const CControlDesc& key);
    void clear();

private:
    struct Node
    {
        CControlDesc record;
        Node* next = nullptr;
    };

    Node* first = nullptr;
};
