#pragma once
// The names the album's search compares, folded (lower case, each accent spelled one way) and kept
// from one build to the next: a keystroke folds only the names that changed since the last, where
// folding every document's name anew cost most of a keystroke at 100,000 documents.
//
// One slot per document of the data set, by its place in the list. A slot's folded form stands
// beside the name it was made from and serves only while the record's name is still that text; a
// renamed record, one put in another place or another data set is folded anew when next asked.

#include <QString>

#include <vector>

class ZRAlbumSearchKeys
{
public:
    // The form a name and the search are compared in: lower case, with each accent spelled one
    // way, so that a name a phone or another system wrote with decomposed accents is found by the
    // typed one.
    static QString folded(const QString &text);

    // One slot for each of `count` documents; slots past it are let go.
    void setCount(qsizetype count);
    // The folded form of `name`, the name now in `slot`.
    const QString &foldedAt(qsizetype slot, const QString &name);

private:
    struct Slot
    {
        QString name;
        QString folded;
    };
    std::vector<Slot> m_slots;
};
