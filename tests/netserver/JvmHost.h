#pragma once
// The one JavaVM of this test program, with the recording test host on its
// class path (a JVM cannot be made twice in one process), and the host's
// side of the natives: calls into com/qarven/util/JNIHelper as a host makes
// them.
#include <cstdint>
#include <string>
#include <vector>

namespace jvmhost {

// The host calls recorded since the last take, as "method(arg|arg|...)".
std::vector<std::string> takeCalls();

void setEntries(int port, const std::string& address);
void setUserInfo(std::int64_t userId, const std::string& nickname, int sex, int jewels, int platformType);
void onLoginCallBack(int success);

}  // namespace jvmhost
