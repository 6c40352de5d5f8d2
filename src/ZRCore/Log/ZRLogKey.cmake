# The log files are encrypted to an RSA public key fixed at build time. The
# committed default is a development key pair whose private half lives under
# tests/keys; release builds set ZR_LOG_PUBLIC_KEY to their own key.
file(READ ${CMAKE_CURRENT_LIST_DIR}/zrlog_dev_public.pub _zr_log_dev_key)
string(STRIP "${_zr_log_dev_key}" _zr_log_dev_key)
set(ZR_LOG_PUBLIC_KEY "${_zr_log_dev_key}" CACHE STRING
    "OpenSSH RSA-2048 public key (one line) the log files are encrypted to")
if(NOT ZR_LOG_PUBLIC_KEY MATCHES "^ssh-rsa [A-Za-z0-9+/=]+( [^\"\\\\]*)?$")
    message(FATAL_ERROR "ZR_LOG_PUBLIC_KEY must be one OpenSSH 'ssh-rsa' line")
endif()
configure_file(${CMAKE_CURRENT_LIST_DIR}/ZRLogPublicKey.h.in
               ${CMAKE_CURRENT_BINARY_DIR}/generated/ZRCore/Log/ZRLogPublicKey.h @ONLY)
target_include_directories(ZRCore PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/generated)
