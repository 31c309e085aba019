# zor_embed_file(<target> <input file> <symbol>)
# Turns a binary file into a C++ source that defines
#   extern const unsigned char <symbol>[];  extern const unsigned int <symbol>_len;
# and adds it to <target>.
set(ZOR_EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedScript.cmake)

function(zor_embed_file target input symbol)
  set(out ${CMAKE_CURRENT_BINARY_DIR}/embedded_${symbol}.cpp)
  add_custom_command(
    OUTPUT ${out}
    COMMAND ${CMAKE_COMMAND} -DIN=${input} -DOUT=${out} -DSYM=${symbol} -P ${ZOR_EMBED_SCRIPT}
    DEPENDS ${input} ${ZOR_EMBED_SCRIPT}
    COMMENT "Embedding ${symbol}"
    VERBATIM)
  target_sources(${target} PRIVATE ${out})
endfunction()
