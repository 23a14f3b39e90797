# Host hand-over ("KERARAD.DAT", "KERAMEM.MEM") and the fitting string ("LDATEN.TXT").
add_library(kepo_handover STATIC
  ${CMAKE_CURRENT_LIST_DIR}/handover.cpp
  ${CMAKE_CURRENT_LIST_DIR}/handover.h
  ${CMAKE_CURRENT_LIST_DIR}/fitting_string.cpp
  ${CMAKE_CURRENT_LIST_DIR}/fitting_string.h)
target_link_libraries(kepo_handover PUBLIC kepo_model kepo_engine kepo_platform kepo_localization_text Qt6::Core)
