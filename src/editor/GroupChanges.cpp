/*
 * Keeps the pending edits of names and groups in memory while an editor is open. TChanges owns the
 * entries through unique_ptr, so their addresses hold while the list grows, and the groups refer
 * to them by plain pointer. Initialize fills both sides from the collected groups; later edits go
 * through TNameGroups, which must drop a group's pointer before an entry is destroyed. Deleted
 * entries that the editor opened with stay in the list as instructions for the applying step, and
 * so list box positions and list indexes can differ.
 */
#include "editor/GroupChanges.h"

#include "platform/Compat.h"
#include "shell/HXStrings.h"

#include <algorithm>
#include <array>

namespace {

bool Visible(const std::unique_ptr<TItemInfo> &entry)
{
    return entry->Actn != eaDelete;
}

}  // namespace

TItemInfo &TChanges::Add(const QString &name, TEditActn actn)
{
    push_back(std::make_unique<TItemInfo>(name, actn));
    return *back();
}

TItemInfo &TChanges::AddMember(const QString &name)
{
    // Counts entries by Origin and not by list size, so entries added by the user, with Origin -1,
    // don't shift the numbering.
    const int origin = int(std::count_if(begin(), end(), [](const auto &entry) { return entry->Origin >= 0; }));
    TItemInfo &entry = Add(name, eaNone);
    entry.Origin = origin;
    return entry;
}

int TChanges::IndexOfName(const QString &text) const
{
    for (size_t i = 0; i < size(); ++i)
        if (Visible((*this)[i]) && SameText((*this)[i]->CurrName(), text))
            return int(i);
    return -1;
}

int TChanges::ItemIndexOfLbIndex(int n) const
{
    if (n < 0)
        return -1;
    int seen = 0;
    // The && keeps seen from advancing on deleted entries. With A, B (deleted), C, list box
    // position 1 gives index 2.
    for (size_t i = 0; i < size(); ++i)
        if (Visible((*this)[i]) && seen++ == n)
            return int(i);
    return -1;
}

int TChanges::LbItemIndexOfName(const QString &text) const
{
    // The reverse mapping: seen counts visible entries, so in A, B (deleted), C the name C gives
    // 1.
    int seen = 0;
    for (const auto &entry : *this) {
        if (!Visible(entry))
            continue;
        if (SameText(entry->CurrName(), text))
            return seen;
        ++seen;
    }
    return -1;
}

int TChanges::VisibleCount() const
{
    return int(std::count_if(begin(), end(), Visible));
}

int TChanges::IndexOf(const TItemInfo &entry) const
{
    for (size_t i = 0; i < size(); ++i)
        if ((*this)[i].get() == &entry)
            return int(i);
    return -1;
}

void TChanges::Delete(TItemInfo &entry)
{
    // An added entry has nothing to delete in the data, so it is destroyed here and the caller's
    // reference is dead afterwards.
    if (entry.Actn == eaAdd) {
        const int index = IndexOf(entry);
        if (index >= 0)
            erase(begin() + index);
    } else {
        entry.SetActn(eaDelete);
    }
}

bool IsReservedColumnName(const QString &name)
{
    static const std::array<QString, 4> reserved = {QStringLiteral("Depth"), QStringLiteral("Top"),
                                                    QStringLiteral("Base"), QStringLiteral("Sample Date")};
    return std::any_of(reserved.begin(), reserved.end(), [&](const QString &r) { return SameText(r, name); });
}

// ---------------------------------------------------------------------------

QStringList TNameGroup::MemberNames() const
{
    QStringList names;
    for (const TItemInfo *entry : Members)
        names << entry->CurrName();
    return names;
}

void TNameGroups::Initialize(const std::vector<TGroupNames> &groups)
{
    Changes.clear();
    Groups.clear();
    for (const TGroupNames &group : groups) {
        TNameGroup &added = Groups.emplace_back(TNameGroup{group.Name, {}});
        for (const QString &member : group.Members)
            added.Members.push_back(&Changes.AddMember(member));
    }
}

TNameCheck TNameGroups::CheckName(const QString &name, const TItemInfo *self) const
{
    // Reserved names are tested first and self gives no exemption from them. Passing self lets an
    // entry keep its own name or change only its letter case, and names of deleted entries are
    // free again.
    if (IsReservedColumnName(name))
        return TNameCheck::Reserved;
    for (const auto &entry : Changes)
        if (entry.get() != self && entry->Actn != eaDelete && SameText(entry->CurrName(), name))
            return TNameCheck::Duplicate;
    return TNameCheck::None;
}

int TNameGroups::FindGroup(const QString &name) const
{
    for (size_t i = 0; i < Groups.size(); ++i)
        if (SameText(Groups[i].Name, name))
            return int(i);
    return -1;
}

int TNameGroups::GroupOf(const TItemInfo &entry) const
{
    for (size_t i = 0; i < Groups.size(); ++i) {
        const std::vector<TItemInfo *> &members = Groups[i].Members;
        if (std::find(members.begin(), members.end(), &entry) != members.end())
            return int(i);
    }
    return -1;
}

TItemInfo &TNameGroups::AddName(const QString &name, const QString &group)
{
    TItemInfo &entry = Changes.Add(name, eaAdd);
    const int index = FindGroup(group);
    if (index >= 0)
        Groups[size_t(index)].Members.push_back(&entry);
    else
        Groups.push_back(TNameGroup{group, {&entry}});
    return entry;
}

void TNameGroups::DeleteMember(TItemInfo &entry)
{
    // The pointer leaves its group first, because Changes.Delete destroys an added entry and the
    // group would keep a dangling pointer.
    const int group = GroupOf(entry);
    if (group >= 0)
        std::erase(Groups[size_t(group)].Members, &entry);
    Changes.Delete(entry);
}

void TNameGroups::ChangeCase(TItemInfo &entry, TCaseChange change)
{
    // Starts from the current name, so a pending rename is kept. The entry counts as renamed even
    // if the case change alters nothing, while an added one stays added.
    const QString name = entry.CurrName();
    switch (change) {
    case TCaseChange::Upper:
        entry.Rename(name.toUpper());
        break;
    case TCaseChange::Lower:
        entry.Rename(name.toLower());
        break;
    case TCaseChange::Title:
        entry.Rename(TitleCase(name));
        break;
    }
}

bool TNameGroups::AddGroup(const QString &name)
{
    if (FindGroup(name) >= 0)
        return false;
    Groups.push_back(TNameGroup{name, {}});
    return true;
}

bool TNameGroups::RenameGroup(int index, const QString &name)
{
    // The group itself is skipped, so changing only the case of its name is allowed. The index
    // must be a valid one.
    for (size_t i = 0; i < Groups.size(); ++i)
        if (int(i) != index && SameText(Groups[i].Name, name))
            return false;
    Groups[size_t(index)].Name = name;
    return true;
}

void TNameGroups::DeleteGroup(int index)
{
    // Marked before the erase, which destroys the member list but not the entries. Added ones stay
    // in Changes as deleted; their Origin of -1 gives them no claim, so applying them removes
    // nothing.
    for (TItemInfo *entry : Groups[size_t(index)].Members)
        entry->SetActn(eaDelete);
    Groups.erase(Groups.begin() + index);
}
