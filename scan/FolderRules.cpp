/*
 * Settles a folder's reading from device numbers already at hand, asking about its file system
 * only when they leave it open.
 */
#include "scan/FolderRules.h"

#include "platform/VolumeInfo.h"

FolderReading readingOfFolder(platform::FolderHandle folder, const KnownFolder& known, const KnownFolder* parent,
                              bool oneFileSystem, std::uint64_t scannedDevice) {
    if (parent && known.identified && parent->identified && known.identity.device == parent->identity.device)
        return FolderReading::Read;
    // A folder whose status could not be asked passes this test even under oneFileSystem; only the
    // kernel check can still exclude it.
    if (oneFileSystem && known.identified && known.identity.device != scannedDevice)
        return FolderReading::OtherFileSystem;
    return platform::isKernelFileSystem(folder) ? FolderReading::KernelFileSystem : FolderReading::Read;
}
