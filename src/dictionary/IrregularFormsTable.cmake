# tavora_irregular_forms(<target>): WordNet's irregular forms (Debian wordnet-base), written by
# IrregularForms.cmake into the target's build folder as IrregularForms.inc, which
# dictionary/WordForms.cpp includes.
set(TAVORA_WORDNET_DIR /usr/share/wordnet CACHE PATH "WordNet 3.0 data (Debian wordnet-base)")

function(tavora_irregular_forms target)
  set(lists noun.exc verb.exc adj.exc adv.exc)
  list(TRANSFORM lists PREPEND ${TAVORA_WORDNET_DIR}/)
  foreach(list IN LISTS lists)
    if(NOT EXISTS ${list})
      message(FATAL_ERROR "${list} is missing: install wordnet-base (scripts/setup.sh)")
    endif()
  endforeach()
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/IrregularForms.cmake)
  set(table ${CMAKE_CURRENT_BINARY_DIR}/IrregularForms.inc)
  add_custom_command(OUTPUT ${table}
    COMMAND ${CMAKE_COMMAND} -DWORDNET_DIR=${TAVORA_WORDNET_DIR} -DOUTPUT=${table} -P ${script}
    DEPENDS ${script} ${lists}
    COMMENT "Listing WordNet's irregular forms"
    VERBATIM)
  target_sources(${target} PRIVATE ${table})
  target_include_directories(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR})
endfunction()
