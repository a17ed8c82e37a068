# The ad networks' ids that the host app asks the game for (initScaleVal,
# initStartApp): build settings, placeholders unless the release build sets the
# studio's values:
#   cmake -DMARIGOLD_APPLOVIN_SDK_KEY=<86 letters, digits, - or _> -DMARIGOLD_STARTAPP_APP_ID=<9 digits>
# They reach the code through a generated header in the build folder, never a
# source file or a compiler command line, and they are never printed: a
# malformed value stops the configuration naming the setting only.
string(REPEAT "0" 48 _mg_pad)
set(MARIGOLD_APPLOVIN_SDK_KEY "marigold-placeholder-applovin-sdk-key_${_mg_pad}"
    CACHE STRING "AppLovin SDK key handed to the host app (86 letters, digits, - or _)")
set(MARIGOLD_STARTAPP_APP_ID "000000000"
    CACHE STRING "StartApp application id handed to the host app (9 digits)")
mark_as_advanced(MARIGOLD_APPLOVIN_SDK_KEY MARIGOLD_STARTAPP_APP_ID)

string(LENGTH "${MARIGOLD_APPLOVIN_SDK_KEY}" _mg_len)
if(NOT _mg_len EQUAL 86 OR NOT MARIGOLD_APPLOVIN_SDK_KEY MATCHES "^[A-Za-z0-9_-]+$")
  message(FATAL_ERROR "MARIGOLD_APPLOVIN_SDK_KEY must be 86 letters, digits, '-' or '_'")
endif()
if(NOT MARIGOLD_STARTAPP_APP_ID MATCHES "^[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]$")
  message(FATAL_ERROR "MARIGOLD_STARTAPP_APP_ID must be 9 decimal digits")
endif()

# mg_ad_values(<target>): <target> may include "AdBuildValues.h".
function(mg_ad_values target)
  set(dir ${CMAKE_BINARY_DIR}/generated/ad_values)
  file(CONFIGURE OUTPUT ${dir}/AdBuildValues.h CONTENT
       "// Generated from the build's ad settings (cmake/ad_values.cmake).\n#pragma once\n#define MG_APPLOVIN_SDK_KEY \"@MARIGOLD_APPLOVIN_SDK_KEY@\"\n#define MG_STARTAPP_APP_ID \"@MARIGOLD_STARTAPP_APP_ID@\"\n"
       @ONLY)
  target_include_directories(${target} PRIVATE ${dir})
endfunction()
