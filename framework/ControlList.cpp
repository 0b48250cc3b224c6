/*
 * Keeps records in append order, in nodes made with new. Every walk is linear, and clear, which
 * the destructor also runs, deletes each node.
 */
#include "ControlList.h"

CControlList::~CControlList() { clear(); }

void CControlList::append(const CControlDesc& record)
{
    Node* node = new Node;
    // Assignment copies the texts into the node's own buffers, so the caller's record may go away
    // afterwards.
    node->record = record;

    Node** link = &first;
    while (*link) {
        link = &(*link)->next;
    }
    *link = node;
}

int CControlList::count() const
{
    int n = 0;
    for (const Node* node = first; node; node = node->next) {
        ++n;
    }
    return n;
}

CControlDesc* CControlList::get(int position) const
{
    if (position < 0) {
        return nullptr;
    }
    Node* node = first;
    for (int i = 0; node && i < position; ++i) {
        node = node->next;
    }
    // A position at or past the end gives nullptr, as a negative one does.
    return node ? &node->record : nullptr;
}

void CControlList::remove(const CControlDesc& key)
{
    // The key may itself live in the node being released.
    const int32_t id = key.controlId;
    for (Node** link = &first; *link; link = &(*link)->next) {
        if ((*link)->record.controlId == id) {
            Node* doomed = *link;
            *link = doomed->next;
            delete doomed;
            return;
        }
    }
}

void CControlList::clear()
{
    while (first) {
        Node* next = first->next;
        delete first;
        first = next;
    }
}
