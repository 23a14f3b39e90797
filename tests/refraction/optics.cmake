kepo_add_gtest(refraction_optics_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/optics_test.cpp
  LIBS kepo_optics)
kepo_add_gtest(refraction_numtext_test
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/number_text_test.cpp
          ${CMAKE_CURRENT_LIST_DIR}/value_list_test.cpp
  LIBS kepo_numtext)
