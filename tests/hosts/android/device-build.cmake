cmake_minimum_required(VERSION 3.20)
# The device build, cross-built for arm64 with Debian's cross toolchain: only the Android
# library and what it links, with the pack of this build; then the library checked as a
# phone's loader and an app's jniLibs/ want it, its exports, and its APK shell.
#   cmake -DSOURCE=... -DBINARY=... -DPACK=... -DNM=aarch64-linux-gnu-nm -DSTAND_INS=a;b
#         [-DAPK=ON] -P device-build.cmake
function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE failed)
  if(failed)
    string(REPLACE ";" " " shown "${ARGN}")
    message(FATAL_ERROR "failed: ${shown}")
  endif()
endfunction()

# --fresh: a dependency found shared by an earlier configure is looked for again (static first).
step(${CMAKE_COMMAND} --fresh -S ${SOURCE} -B ${BINARY} -G Ninja -DCMAKE_BUILD_TYPE=Release
     -DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/toolchain-arm64.cmake -DLANTAG_ANDROID_ONLY=ON
     -DLANTAG_ANDROID_PACK=${PACK})
step(${CMAKE_COMMAND} --build ${BINARY} -j 4 --target lantag_android)
set(library ${BINARY}/hosts/android/liblantag_android.so)
set(stand_in_args)
foreach(name ${STAND_INS})
  list(APPEND stand_in_args --stand-in ${name})
endforeach()
step(${SOURCE}/tools/android-lib-check ${library} ${stand_in_args})
step(${CMAKE_COMMAND} -DLIBRARY=${library} -DNM=${NM} -P ${SOURCE}/tests/hosts/android/exports.cmake)
if(APK)
  step(${CMAKE_COMMAND} --build ${BINARY} --target lantag_android_apk)
endif()
