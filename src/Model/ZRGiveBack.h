#pragma once
// Taking an editor's unsaved change back, one field at a time: a field still holding what the
// editor wrote gets back the value it had before; one that another part of the program changed
// since (a record deleted elsewhere, a phone's sync, an acknowledgement) keeps that change.

namespace zrgiveback {

template<class R, class M, class C>
void fieldIfUnchanged(R &record, const R &kept, const R &written, M C::*member)
{
    if (record.*member == written.*member)
        record.*member = kept.*member;
}

template<class R, class... Members>
void fieldsIfUnchanged(R &record, const R &kept, const R &written, Members... members)
{
    (fieldIfUnchanged(record, kept, written, members), ...);
}

} // namespace zrgiveback
