cmake_minimum_required(VERSION 3.20)
# The shipped library exports its load entry and the native methods of the host's classes,
# and nothing else: every symbol `nm -D --defined-only` lists is one of those, and each entry
# the host's classes declare is there.
#   cmake -DLIBRARY=liblantag_android.so -DNM=nm -P exports.cmake
execute_process(COMMAND ${NM} -D --defined-only ${LIBRARY} OUTPUT_VARIABLE listing RESULT_VARIABLE failed)
if(failed)
  message(FATAL_ERROR "nm failed on ${LIBRARY}")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(exported)
foreach(line ${lines})
  if(line MATCHES "^[0-9a-f]+ [A-Za-z] (.+)$")
    list(APPEND exported ${CMAKE_MATCH_1})
  endif()
endforeach()
set(strays)
foreach(symbol ${exported})
  if(NOT symbol MATCHES "^(JNI_OnLoad|Java_com_tovik_lantag_(Lantag|LantagRenderer|LantagAudio)_native[A-Za-z]+)$")
    list(APPEND strays ${symbol})
  endif()
endforeach()
if(strays)
  list(LENGTH strays count)
  list(SUBLIST strays 0 20 shown)
  message(FATAL_ERROR "${count} symbols exported beyond the JNI entries, among them: ${shown}")
endif()
foreach(entry JNI_OnLoad Java_com_tovik_lantag_Lantag_nativeExit Java_com_tovik_lantag_Lantag_nativeContinuePlay
        Java_com_tovik_lantag_Lantag_nativeUnlockTeam Java_com_tovik_lantag_LantagRenderer_nativeSetAssets
        Java_com_tovik_lantag_LantagRenderer_nativeSetFolders Java_com_tovik_lantag_LantagRenderer_nativeSurfaceCreated
        Java_com_tovik_lantag_LantagRenderer_nativeSurfaceChanged Java_com_tovik_lantag_LantagRenderer_nativeDrawFrame
        Java_com_tovik_lantag_LantagRenderer_nativeTouchBegan Java_com_tovik_lantag_LantagRenderer_nativeTouchMoved
        Java_com_tovik_lantag_LantagRenderer_nativeTouchEnded Java_com_tovik_lantag_LantagRenderer_nativeTouchCancelled
        Java_com_tovik_lantag_LantagRenderer_nativeBackPressed Java_com_tovik_lantag_LantagRenderer_nativePause
        Java_com_tovik_lantag_LantagRenderer_nativeResume Java_com_tovik_lantag_LantagAudio_nativeSampleRate
        Java_com_tovik_lantag_LantagAudio_nativeSetSampleRate
        Java_com_tovik_lantag_LantagAudio_nativeMixAudio)
  if(NOT entry IN_LIST exported)
    message(FATAL_ERROR "${entry} is not exported")
  endif()
endforeach()
list(LENGTH exported count)
message(STATUS "${count} symbols exported, all of them JNI entries")
