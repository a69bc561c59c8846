/*
 * Works out who may do what with a file from its POSIX access list, and builds and applies the
 * list a new or replacing file is to have. Lists are read into a List, looked at and changed entry
 * by entry through entryOf, bitsOf and setBits, and reach the disk only in giveAccess. placeOf
 * judges a folder and placeList turns that judgement into a list, while keptAccess takes the list
 * of a file already there. Entries point into their list, so they are used only while that list is
 * held.
 */
#include "platform/FileAccess.h"

#include <acl/libacl.h>
#include <grp.h>
#include <pwd.h>

#include <algorithm>
#include <cerrno>

namespace db::rights {

List listOf(int fd, const QString& path, const struct stat& st) {
    acl_t acl =
        fd >= 0 ? ::acl_get_fd(fd) : ::acl_get_file(encoded(path).constData(), ACL_TYPE_ACCESS);
    // Whenever no list can be read, the mode stands in: 0640 becomes owner 6, group 4, everyone
    // else 0. The set-id and sticky bits are cut off by kAll first.
    return List(acl ? acl : ::acl_from_mode(st.st_mode & kAll));
}

// Returns the first match, which is enough for the tags a list holds once. Named users and groups
// can occur several times and need a walk over the entries.
acl_entry_t entryOf(const List& list, acl_tag_t tag) {
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(list.get(), which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t t;
        if (::acl_get_tag_type(entry, &t) == 0 && t == tag) return entry;
    }
    return nullptr;
}

mode_t bitsOf(acl_entry_t entry) {
    acl_permset_t set;
    // A null entry counts as no rights, so the result of entryOf can be passed in unchecked.
    if (!entry || ::acl_get_permset(entry, &set) != 0) return 0;
    return (::acl_get_perm(set, ACL_READ) == 1 ? 4 : 0) |
           (::acl_get_perm(set, ACL_WRITE) == 1 ? 2 : 0) |
           (::acl_get_perm(set, ACL_EXECUTE) == 1 ? 1 : 0);
}

// Replaces the entry's rights rather than adding to them, in memory only. A null entry is ignored.
void setBits(acl_entry_t entry, mode_t bits) {
    acl_permset_t set;
    if (!entry || ::acl_get_permset(entry, &set) != 0) return;
    ::acl_clear_perms(set);
    if (bits & 4) ::acl_add_perm(set, ACL_READ);
    if (bits & 2) ::acl_add_perm(set, ACL_WRITE);
    if (bits & 1) ::acl_add_perm(set, ACL_EXECUTE);
    ::acl_set_permset(entry, set);
}

mode_t maskOf(const List& list) {
    const acl_entry_t mask = entryOf(list, ACL_MASK);
    // Without a mask the answer is 7, so that `& maskOf(list)` changes nothing.
    return mask ? bitsOf(mask) : 7;
}

// For owner rw-, group rw-, mask r-- and no rights for everyone else this gives 0640: the group's
// 6 is cut to 4 by the mask.
mode_t plainMode(const List& list) {
    return bitsOf(entryOf(list, ACL_USER_OBJ)) << 6 |
           (bitsOf(entryOf(list, ACL_GROUP_OBJ)) & maskOf(list)) << 3 |
           bitsOf(entryOf(list, ACL_OTHER));
}

std::vector<gid_t> groupsOf(uid_t uid) {
    if (uid == ::geteuid()) {
        std::vector<gid_t> groups(size_t(std::max(::getgroups(0, nullptr), 0)) + 1);
        const int count = ::getgroups(int(groups.size()) - 1, groups.data());
        groups.resize(size_t(std::max(count, 0)));
        // getgroups need not report the effective group, so it is added here. A duplicate makes no
        // difference to the search in mayDo.
        groups.push_back(::getegid());
        return groups;
    }
    struct passwd pw;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    if (::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) != 0 || !found) return {};
    std::vector<gid_t> groups(64);
    int count = int(groups.size());
    // A negative return means that 64 places were too few; count then holds the number needed and
    // the call is made once more. If that fails too, the primary group alone is returned.
    if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0) {
        groups.resize(size_t(count));
        if (::getgrouplist(pw.pw_name, pw.pw_gid, groups.data(), &count) < 0) return {pw.pw_gid};
    }
    groups.resize(size_t(count));
    return groups;
}

bool knownUser(uid_t uid) {
    if (uid == ::geteuid()) return true;
    struct passwd pw;
    struct passwd* found = nullptr;
    std::vector<char> buffer(16384);
    return ::getpwuid_r(uid, &pw, buffer.data(), buffer.size(), &found) == 0 && found;
}

// A group's own record usually leaves out the users whose primary group it is, so the whole user
// database is walked as well; `add` keeps a user found both ways from appearing twice.
std::vector<uid_t> membersOf(gid_t gid) {
    std::vector<uid_t> members;
    const auto add = [&](uid_t u) {
        if (std::find(members.begin(), members.end(), u) == members.end()) members.push_back(u);
    };
    std::vector<char> buffer(16384);
    struct group gr;
    struct group* found = nullptr;
    if (::getgrgid_r(gid, &gr, buffer.data(), buffer.size(), &found) == 0 && found) {
        for (char** name = gr.gr_mem; name && *name; ++name) {
            struct passwd pw;
            struct passwd* user = nullptr;
            // The names being walked live in `buffer`, so each user lookup needs a buffer of its
            // own.
            std::vector<char> own(16384);
            if (::getpwnam_r(*name, &pw, own.data(), own.size(), &user) == 0 && user)
                add(user->pw_uid);
        }
    }
    ::setpwent();
    while (const struct passwd* pw = ::getpwent()) {
        if (pw->pw_gid == gid) add(pw->pw_uid);
    }
    ::endpwent();
    return members;
}

// The first class that fits the user decides, and later ones are not asked. With mode 0060 the
// owner is refused even if she is in the group.
bool mayDo(uid_t uid, const struct stat& st, const List& list, mode_t want,
           const std::vector<gid_t>* groupsGiven) {
    if (uid == 0) return true;
    const auto grants = [want](mode_t bits) { return (bits & want) == want; };
    // The mask does not apply to the owner's entry.
    if (uid == st.st_uid) return grants(bitsOf(entryOf(list, ACL_USER_OBJ)));
    const mode_t mask = maskOf(list);
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(list.get(), which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (::acl_get_tag_type(entry, &tag) != 0 || tag != ACL_USER) continue;
        auto* named = static_cast<uid_t*>(::acl_get_qualifier(entry));
        const bool same = named && *named == uid;
        ::acl_free(named);
        // A named entry settles the matter even when it refuses and a group would have granted.
        if (same) return grants(bitsOf(entry) & mask);
    }
    const std::vector<gid_t> groups = groupsGiven ? *groupsGiven : groupsOf(uid);
    const auto member = [&](gid_t g) {
        return std::find(groups.begin(), groups.end(), g) != groups.end();
    };
    bool matched = false;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(list.get(), which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (::acl_get_tag_type(entry, &tag) != 0) continue;
        bool in = false;
        if (tag == ACL_GROUP_OBJ) {
            in = member(st.st_gid);
        } else if (tag == ACL_GROUP) {
            auto* named = static_cast<gid_t*>(::acl_get_qualifier(entry));
            in = named && member(*named);
            ::acl_free(named);
        }
        if (!in) continue;
        // One entry must grant all of `want`: a group giving 4 and another giving 2 do not add up
        // to 6.
        if (grants(bitsOf(entry) & mask)) return true;
        matched = true;
    }
    // Someone who matched a group that refused does not fall through to everyone else's rights:
    // with mode 0604 a group member may not read.
    return !matched && grants(bitsOf(entryOf(list, ACL_OTHER)));
}

Place placeOf(const QString& in) {
    // A file made in an own folder is made for the folder that holds it.
    const QString folder = folderHolding(in);
    Place place;
    struct stat st;
    // A folder that cannot be looked at gives the default Place, whose fileMode is 0600.
    if (::stat(encoded(folder).constData(), &st) != 0 || !S_ISDIR(st.st_mode)) return place;
    const List list = listOf(-1, folder, st);
    const mode_t group = bitsOf(entryOf(list, ACL_GROUP_OBJ)) & maskOf(list);
    // Mode 0770 or 0775 makes an office's folder; 0777 does not, as everyone may write, nor does
    // 0755, as the group may not.
    place.office = (group & 2) && !(bitsOf(entryOf(list, ACL_OTHER)) & 2);
    place.group = st.st_gid;
    if (acl_t d = ::acl_get_file(encoded(folder).constData(), ACL_TYPE_DEFAULT)) {
        acl_entry_t entry;
        // A folder without a default list can still yield a list, an empty one, so the first entry
        // is what tells.
        place.defaultList = ::acl_get_entry(d, ACL_FIRST_ENTRY, &entry) == 1;
        ::acl_free(d);
    }
    return place;
}

// Limits the default list by the mode, as the system does when it creates a file. With mode 0660,
// a default of owner rwx, group r-x, mask rwx and others r-x becomes owner rw-, mask rw- and
// others nothing; the group entry stays r-x but acts as r--.
List placeList(const QString& in, const Place& place) {
    const QString folder = folderHolding(in);
    const mode_t mode = place.fileMode();
    if (place.defaultList) {
        if (acl_t d = ::acl_get_file(encoded(folder).constData(), ACL_TYPE_DEFAULT)) {
            List list(d);
            const bool masked = entryOf(list, ACL_MASK) != nullptr;
            acl_entry_t entry;
            for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(list.get(), which, &entry) == 1;
                 which = ACL_NEXT_ENTRY) {
                acl_tag_t tag;
                if (::acl_get_tag_type(entry, &tag) != 0) continue;
                if (tag == ACL_USER_OBJ) setBits(entry, bitsOf(entry) & (mode >> 6));
                if (tag == ACL_OTHER) setBits(entry, bitsOf(entry) & mode & 7);
                // Where there is a mask, the mode's group digit limits the mask and leaves the
                // group's entry alone.
                if (tag == (masked ? ACL_MASK : ACL_GROUP_OBJ))
                    setBits(entry, bitsOf(entry) & (mode >> 3) & 7);
            }
            return list;
        }
    }
    return List(::acl_from_mode(mode));
}

namespace {
// The entry of `acl` that names the user `uid`, made where there is none
// (which may move the list); nullptr where the list cannot take it.
acl_entry_t userEntry(acl_t* acl, uid_t uid) {
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(*acl, which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (::acl_get_tag_type(entry, &tag) != 0 || tag != ACL_USER) continue;
        auto* named_uid = static_cast<uid_t*>(::acl_get_qualifier(entry));
        const bool same = named_uid && *named_uid == uid;
        ::acl_free(named_uid);
        if (same) return entry;
    }
    acl_entry_t named = nullptr;
    return ::acl_create_entry(acl, &named) == 0 && ::acl_set_tag_type(named, ACL_USER) == 0 &&
                   ::acl_set_qualifier(named, &uid) == 0
               ? named
               : nullptr;
}
}  // namespace

bool nameUser(List& list, uid_t uid, mode_t bits) {
    // Adding an entry may move the list: it is held here meanwhile.
    acl_t acl = list.release();
    const acl_entry_t named = userEntry(&acl, uid);
    if (named) {
        // Rights the entry already had are kept. The mask is then recalculated as the union of the
        // group and named entries, which can revive rights the old mask held back; holdToMask
        // beforehand prevents that.
        setBits(named, bitsOf(named) | bits);
        ::acl_calc_mask(&acl);
    }
    // The list goes back to the caller even when the entry could not be made, so it is still freed
    // by its holder.
    list = List(acl);
    return named != nullptr;
}

// A list that had no mask needs one calculated after this before it is a valid access list, since
// named entries require a mask.
bool nameUserExactly(List& list, uid_t uid, mode_t bits) {
    acl_t acl = list.release();
    const acl_entry_t named = userEntry(&acl, uid);
    if (named) setBits(named, bits);
    list = List(acl);
    return named != nullptr;
}

// Nobody's effective rights change here. Group rw- under mask r-- becomes r--, so a later mask of
// rw- no longer gives the group write.
void holdToMask(List& list) {
    const mode_t mask = maskOf(list);
    acl_entry_t entry;
    for (int which = ACL_FIRST_ENTRY; ::acl_get_entry(list.get(), which, &entry) == 1;
         which = ACL_NEXT_ENTRY) {
        acl_tag_t tag;
        if (::acl_get_tag_type(entry, &tag) == 0 &&
            (tag == ACL_GROUP_OBJ || tag == ACL_GROUP || tag == ACL_USER))
            setBits(entry, bitsOf(entry) & mask);
    }
}

Wanted keptAccess(const QString& target, const struct stat& old) {
    Wanted w;
    // Only an administrator may give a file away, so for others the owner stays -1 and fchown
    // leaves it alone.
    if (::geteuid() == 0) w.owner = old.st_uid;
    w.group = old.st_gid;
    w.list = listOf(-1, target, old);
    return w;
}

// Owner and group come first, because the rights the group may get depend on whether the file
// really took the wanted group. `wanted` is taken by value since its list may be narrowed on the
// way.
bool giveAccess(int fd, Wanted wanted, Access access, const struct stat* old) {
    struct stat now;
    if (::fstat(fd, &now) != 0) return false;
    if ((wanted.owner != uid_t(-1) && now.st_uid != wanted.owner) || now.st_gid != wanted.group) {
        // Failing here only leaves the file with the process's own owner or
        // group (or a setgid folder's); the group is narrowed below.
        if (::fchown(fd, wanted.owner, wanted.group) != 0 && wanted.owner != uid_t(-1))
            (void)::fchown(fd, uid_t(-1), wanted.group);
        if (::fstat(fd, &now) != 0) return false;
    }
    if (now.st_gid != wanted.group) {
        const acl_entry_t group = entryOf(wanted.list, ACL_GROUP_OBJ);
        // For a wanted 0660 the group ends with 6 & 0 = 0, as the file now belongs to a group that
        // was not meant.
        setBits(group, bitsOf(group) & bitsOf(entryOf(wanted.list, ACL_OTHER)));
    }
    if (::acl_set_fd(fd, wanted.list.get()) == 0) return true;
    const mode_t plain = plainMode(wanted.list);
    if ((now.st_mode & 07777) != plain) {
        // A file system that keeps no permissions refuses the change.
        (void)::fchmod(fd, plain);
        // What the file system really gave is read back, since the fchmod result is not relied on.
        if (::fstat(fd, &now) != 0) return false;
    }
    const mode_t given = now.st_mode & kAll;
    // Fewer rights than wanted pass; only extra ones count. A file showing 0755 where 0600 was
    // wanted has 0155 too many.
    if ((given & ~plain) == 0) return true;
    // With those extra bits, a copy replacing a file of mode 0755 still passes, and one replacing
    // a file of mode 0700 fails with 0055 left over.
    if (access != Access::Kept && (!old || (given & ~old->st_mode) == 0)) return true;
    errno = EPERM;
    return false;
}

}  // namespace db::rights
