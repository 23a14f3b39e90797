kepo_add_gtest(kepo_model_tests
  SOURCES ${CMAKE_CURRENT_LIST_DIR}/model_fitting_data_test.cpp
  LIBS kepo_model)
