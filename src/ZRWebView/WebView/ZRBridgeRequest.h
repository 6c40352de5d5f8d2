#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

// One bridge request as the client reads it from the page's request text:
// {"data": {"actionEvent": "...", "paramsJsonValue": {...} | "<json object text>" | null}}.
struct ZRBridgeRequest
{
    // What was wrong with "paramsJsonValue"; the action then runs with empty params.
    enum class ParamsIssue {
        None,          // an object, the text of an object, or null
        NotJsonObject, // a text that is not the JSON text of an object
        UnexpectedType // any other type, absent included (see paramsType)
    };

    bool valid = false; // the request text is a JSON object; nothing else is read otherwise
    QString action;     // empty when missing or not a text
    QJsonObject params;
    ParamsIssue paramsIssue = ParamsIssue::None;
    // For UnexpectedType: the JSON type number (1 bool, 2 number, 4 array, 128 absent).
    int paramsType = QJsonValue::Null;
};
