#pragma once
// Case names of parameterised tests from the way a case prints (its PrintTo):
// letters and digits as they stand, every other run of characters one '_',
// so that the case printed "slide off" is named slide_off; the case's index
// when nothing is left. Given as the suite's name generator:
//     INSTANTIATE_TEST_SUITE_P(Paths, MenuTouch, ::testing::Values(...), testsupport::PrintedName());
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace testsupport {

struct PrintedName {
    template <typename T>
    std::string operator()(const ::testing::TestParamInfo<T>& info) const {
        std::string name;
        for (const char c : ::testing::PrintToString(info.param)) {
            if (std::isalnum(static_cast<unsigned char>(c)))
                name += c;
            else if (!name.empty() && name.back() != '_')
                name += '_';
        }
        while (!name.empty() && name.back() == '_') name.pop_back();
        return name.empty() ? std::to_string(info.index) : name;
    }
};

}  // namespace testsupport
