# Text chunks run through the Lua script service.
trellin_add_fuzzer(lua_chunk_fuzzer ${CMAKE_CURRENT_LIST_DIR}/LuaChunkFuzzer.cpp LIBS ui_script)
# The scripts' pattern functions against Lua's own, on arbitrary bytes and on cases built item by
# item.
trellin_add_fuzzer(lua_pattern_fuzzer ${CMAKE_CURRENT_LIST_DIR}/LuaPatternFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/tests/ui/script/LuaPatternComparison.cpp LIBS ui_script)
trellin_add_fuzzer(lua_pattern_case_fuzzer ${CMAKE_CURRENT_LIST_DIR}/LuaPatternCaseFuzzer.cpp
  ${CMAKE_SOURCE_DIR}/tests/ui/script/LuaPatternComparison.cpp LIBS ui_script)
