#pragma once
// Calls into the host's Java layer. Every call is a blocking static-method
// call made on the rendering thread; a class or method the host lacks gives
// one log line and the empty result (false, 0, "" or nothing).
#include <string>

// The host's classes, in JNI form.
inline constexpr const char* kAppHandlerClass = "com/qarven/AppHandler";
inline constexpr const char* kPlatformSdkClass = "com/qarven/PlatformSDK";
inline constexpr const char* kAdManagerClass = "com/qarven/AdManager";

// The common call routines, named after what they pass.
void call_java(const char* classPath, const char* method);                           // ()V
bool call_java_return_bool(const char* classPath, const char* method);               // ()Z
int call_java_return_int(const char* classPath, const char* method);                 // ()I
std::string call_java_return_str(const char* classPath, const char* method);         // ()Ljava/lang/String;
void call_java_param_str_str_str_int_int(const char* classPath, const char* method,  // (SSSII)V
                                         const std::string& a, const std::string& b, const std::string& c,
                                         int d, int e);

// App and device information, network, notice, back key (AppHandler).
bool xIsNetworkOk();
int xGetVersionCode();
int xGetGameId();
int xGetGameStoreType();
int xGetGameExitType();
int xGetNetProvider();
std::string xGetMAC();
std::string xGetImei();
std::string xGetSimInfo();
std::string xGetImsi();
void xGetNotice();  // the host answers through showNotice
void xPressBack();

// Account and payment (PlatformSDK). The host answers the login through
// setUserInfo, setEntries and onLoginCallBack.
void xLogin();
// Java receives (orderId, name, extra, fen, mode).
void payPlatform(const std::string& orderId, int fen, const std::string& name, const std::string& extra, int mode);

// Advertisements (AdManager), subject to the settings in GameJsonConfData.
void xGetSplash();            // only when "splashOn" is 1
void xGetBanner();            // only when "bannerOff" is 0
void xCloseBanner();          // only when "bannerOff" is 0
void xGetInsert(int level);   // only above "minLeven" on levels divisible by "levelInterval"
void xGetRedioAd();           // always; answered by onVideoComplete

// Reads the four run-wide host values (version code, game id, store type,
// exit type) into their globals, in that order. Called once at launch.
void readHostValues();
