#pragma once
// Below a lowered open-file limit, holds every free descriptor but `spare`
// until it is destroyed: the walk then meets the limit at once.

#include <QTest>
#include <QThreadPool>
#include <cstdio>
#include <vector>

#include "platform/OpenFileLimit.h"

struct DescriptorSqueeze {
    long savedLimit = platform::openFileLimit();
    std::vector<std::FILE*> held;

    explicit DescriptorSqueeze(int spare) {
        // The toolkit's threads (painting) open and close descriptors as they
        // start and end: settled first, so the count free stays as made.
        QThreadPool::globalInstance()->waitForDone();
        QVERIFY(platform::setOpenFileLimit(128 + spare));  // keeps the filling short
        while (std::FILE* file = std::fopen("/dev/null", "r"))
            held.push_back(file);
        for (int i = 0; i < spare && !held.empty(); ++i) {
            std::fclose(held.back());
            held.pop_back();
        }
    }
    ~DescriptorSqueeze() {
        for (std::FILE* file : held)
            std::fclose(file);
        if (savedLimit < 0 || !platform::setOpenFileLimit(savedLimit))
            platform::raiseOpenFileLimit();
    }
    DescriptorSqueeze(const DescriptorSqueeze&) = delete;
    DescriptorSqueeze& operator=(const DescriptorSqueeze&) = delete;
};
