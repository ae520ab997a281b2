"""usage: standard_validator.py SCHEMA DOCUMENTS

Checks each document against the protocol's schema with a standard JSON Schema (draft 2020-12) validator. DOCUMENTS
is a JSON array of {"definition": name, "body": text}, where an empty name stands for the whole schema. Prints one
line for each: "valid", or the validator's first objection.
"""

import json
import sys

import jsonschema


def main(schema_path, documents_path):
    with open(schema_path, encoding="utf-8") as schema_file:
        schema = json.load(schema_file)
    jsonschema.Draft202012Validator.check_schema(schema)
    with open(documents_path, encoding="utf-8") as documents_file:
        documents = json.load(documents_file)
    for document in documents:
        definition = document["definition"]
        target = schema if not definition else {"$defs": schema["$defs"], "$ref": f"#/$defs/{definition}"}
        validator = jsonschema.Draft202012Validator(target)
        error = jsonschema.exceptions.best_match(validator.iter_errors(json.loads(document["body"])))
        print("valid" if error is None else " ".join(error.message.split())[:300])


if __name__ == "__main__":
    main(*sys.argv[1:])
