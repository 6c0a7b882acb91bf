#include "Model/ZRAlbumSearchKeys.h"

QString ZRAlbumSearchKeys::folded(const QString &text)
{
    return text.toLower().normalized(QString::NormalizationForm_C);
}

void ZRAlbumSearchKeys::setCount(qsizetype count)
{
    m_slots.resize(size_t(count));
}

const QString &ZRAlbumSearchKeys::foldedAt(qsizetype slot, const QString &name)
{
    Slot &kept = m_slots[size_t(slot)];
    // The kept copy shares the name's text, so the record can change that text only by taking
    // storage of its own: the same storage and length is the same text, without reading it.
    const bool same = kept.name.size() == name.size()
        && (kept.name.constData() == name.constData() || kept.name == name);
    if (!same) {
        kept.name = name;
        kept.folded = folded(name);
    }
    return kept.folded;
}
