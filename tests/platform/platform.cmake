kepo_add_gtest(platform_tests
  SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/ini_file_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/log_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/app_paths_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/process_test.cpp
    ${CMAKE_CURRENT_LIST_DIR}/locale_test.cpp
  LIBS kepo_platform)

kepo_add_gtest(platform_widgets_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/prompter_widgets_test.cpp
  LIBS kepo_platform_widgets)
