// For the tests of the JSON documents: a document checked against its JSON
// Schema in schemas/ with RapidJSON's validator.
#pragma once

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/schema.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace trv::test {

// Why the document does not follow the schema of that file, or "" when it
// does.
inline std::string schemaViolation(const std::filesystem::path& schemaFile,
                                   const std::string& json) {
  std::ifstream in(schemaFile);
  std::stringstream text;
  text << in.rdbuf();
  rapidjson::Document schemaJson;
  if (schemaJson.Parse(text.str().c_str()).HasParseError()) {
    return schemaFile.string() + ": " + rapidjson::GetParseError_En(schemaJson.GetParseError());
  }
  const rapidjson::SchemaDocument schema(schemaJson);
  rapidjson::Document document;
  if (document.Parse(json.c_str()).HasParseError()) {
    return std::string("not JSON: ") + rapidjson::GetParseError_En(document.GetParseError());
  }
  rapidjson::SchemaValidator validator(schema);
  if (document.Accept(validator)) return "";
  rapidjson::StringBuffer where;
  validator.GetInvalidDocumentPointer().StringifyUriFragment(where);
  rapidjson::StringBuffer rule;
  validator.GetInvalidSchemaPointer().StringifyUriFragment(rule);
  return std::string(where.GetString()) + " breaks " + rule.GetString() + " (" +
         validator.GetInvalidSchemaKeyword() + ")";
}

}  // namespace trv::test
