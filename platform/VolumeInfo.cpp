#include "platform/VolumeInfo.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <string>

namespace platform {

namespace {

constexpr std::array<std::string_view, 22> kRemoteTypes = {
    "nfs",        "nfs4",        "cifs",      "smb",         "smb2",           "smb3",           "smbfs",  "ncpfs",
    "ncp",        "afs",         "coda",      "9p",          "ceph",           "glusterfs",      "lustre", "davfs",
    "fuse.sshfs", "fuse.rclone", "fuse.s3fs", "fuse.davfs2", "fuse.glusterfs", "fuse.curlftpfs",
};

// The type numbers (statfs f_type) of the kernel's pseudo file systems, as
// the kernel defines them; spelled out, since not every header has them all.
constexpr std::array<std::uint32_t, 22> kKernelFileSystemTypes = {
    0x00009fa0,  // proc
    0x62656572,  // sysfs
    0x0027e0eb,  // cgroup
    0x63677270,  // cgroup2
    0x64626720,  // debugfs
    0x74726163,  // tracefs
    0x73636673,  // securityfs
    0xcafe4a11,  // bpf
    0x6165676c,  // pstore
    0x62656570,  // configfs
    0xde5e81e4,  // efivarfs
    0xf97cff8c,  // selinuxfs
    0x43415d53,  // smackfs
    0x5a3c69f0,  // apparmorfs
    0x42494e4d,  // binfmt_misc
    0x00001cd1,  // devpts
    0x65735543,  // fusectl
    0x6e736673,  // nsfs
    0x19800202,  // mqueue
    0x67596969,  // rpc_pipefs
    0x6e667364,  // nfsd
    0x00009fa2,  // usbdevfs
};

// Looks the mount of device `device` up in /proc/self/mountinfo and returns its
// type (with the FUSE subtype, as "fuse.sshfs"); empty when not found.
std::string mountTypeOf(dev_t device) {
    std::FILE* table = std::fopen("/proc/self/mountinfo", "re");
    if (!table)
        return {};
    std::string found;
    char line[4096];
    while (found.empty() && std::fgets(line, sizeof line, table)) {
        unsigned majorId = 0, minorId = 0;
        if (std::sscanf(line, "%*u %*u %u:%u", &majorId, &minorId) != 2)
            continue;
        if (majorId != major(device) || minorId != minor(device))
            continue;
        // The optional fields end with " - "; the type follows it.
        const char* dash = std::strstr(line, " - ");
        if (!dash)
            continue;
        const char* type = dash + 3;
        found.assign(type, std::strcspn(type, " \n"));
    }
    std::fclose(table);
    return found;
}

bool isRemoteVolume(const struct stat& st) {
    return isRemoteFileSystemType(mountTypeOf(st.st_dev));
}

std::int32_t unitOf(const struct statvfs& volume) {
    const unsigned long block = volume.f_frsize ? volume.f_frsize : volume.f_bsize;
    return block > 0 && block <= 0x40000000UL ? static_cast<std::int32_t>(block) : kFallbackAllocationUnit;
}

}  // namespace

bool isRemoteFileSystemType(std::string_view typeName) {
    for (std::string_view remote : kRemoteTypes)
        if (typeName == remote)
            return true;
    return false;
}

bool isKernelFileSystem(FolderHandle folder) {
    struct statfs volume;
    if (!folder.isOpen() || fstatfs(folder.fd, &volume) != 0)
        return false;
    const auto type = static_cast<std::uint32_t>(volume.f_type);
    for (const std::uint32_t kernel : kKernelFileSystemTypes)
        if (type == kernel)
            return true;
    return false;
}

std::int32_t allocationUnit(std::string_view path) {
    // Asked through a path-only descriptor: a folder that cannot be listed
    // still tells its volume. When no descriptor is to be had, by the path.
    FolderHandle folder = openFolderPathOnly(path);
    if (!folder.isOpen()) {
        if (!folder.outOfDescriptors || path.find('\0') != std::string_view::npos)
            return kFallbackAllocationUnit;
        const std::string terminated(path);
        struct stat st;
        struct statvfs volume;
        if (stat(terminated.c_str(), &st) != 0 || isRemoteVolume(st) || statvfs(terminated.c_str(), &volume) != 0)
            return kFallbackAllocationUnit;
        return unitOf(volume);
    }
    const std::int32_t unit = allocationUnit(folder);
    closeFolder(folder);
    return unit;
}

std::int32_t allocationUnit(FolderHandle folder) {
    struct stat st;
    struct statvfs volume;
    if (!folder.isOpen() || fstat(folder.fd, &st) != 0 || isRemoteVolume(st) || fstatvfs(folder.fd, &volume) != 0)
        return kFallbackAllocationUnit;
    return unitOf(volume);
}

}  // namespace platform
