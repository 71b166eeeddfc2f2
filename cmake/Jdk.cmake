# One JDK for the JNI headers, javac and the JVM the tests start. A JAVA_HOME
# from the environment or the command line wins; otherwise the Debian JDK 17.
include_guard(GLOBAL)
if(NOT JAVA_HOME AND NOT DEFINED ENV{JAVA_HOME} AND IS_DIRECTORY /usr/lib/jvm/java-17-openjdk-amd64)
  set(JAVA_HOME /usr/lib/jvm/java-17-openjdk-amd64 CACHE PATH "JDK for JNI headers, javac and the test JVM")
endif()
